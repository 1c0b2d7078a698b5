#pragma once

#include <cstddef>

struct PtrListPosition;
// A place in a list; stays valid until its element is removed.
using POSITION = PtrListPosition*;

// An ordered list of pointers with stable positions. An owning list destroys
// its elements when it is cleared or destroyed; a referring one (a selection)
// never does.
template <class T> class CPtrList {
    struct Node {
        Node* next;
        Node* prev;
        T* data;
    };
    static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
    static POSITION P(Node* n) { return reinterpret_cast<POSITION>(n); }

public:
    explicit CPtrList(bool owning) : m_owning(owning) {}
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;
    virtual ~CPtrList() { Clear(); }

    bool IsOwning() const { return m_owning; }
    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    POSITION AddHead(T* p) {
        Node* n = new Node{m_head, nullptr, p};
        if (m_head)
            m_head->prev = n;
        else
            m_tail = n;
        m_head = n;
        ++m_count;
        return P(n);
    }
    POSITION AddTail(T* p) {
        Node* n = new Node{nullptr, m_tail, p};
        if (m_tail)
            m_tail->next = n;
        else
            m_head = n;
        m_tail = n;
        ++m_count;
        return P(n);
    }
    POSITION InsertBefore(POSITION pos, T* p) {
        if (!pos)
            return AddHead(p);
        Node* at = N(pos);
        Node* n = new Node{at, at->prev, p};
        if (at->prev)
            at->prev->next = n;
        else
            m_head = n;
        at->prev = n;
        ++m_count;
        return P(n);
    }
    POSITION InsertAfter(POSITION pos, T* p) {
        if (!pos)
            return AddTail(p);
        Node* at = N(pos);
        Node* n = new Node{at->next, at, p};
        if (at->next)
            at->next->prev = n;
        else
            m_tail = n;
        at->next = n;
        ++m_count;
        return P(n);
    }

    POSITION GetHeadPosition() const { return P(m_head); }
    POSITION GetTailPosition() const { return P(m_tail); }
    T* GetHead() const { return m_head ? m_head->data : nullptr; }
    T* GetTail() const { return m_tail ? m_tail->data : nullptr; }
    // Returns the element at pos and moves pos on (null after the tail).
    T* GetNext(POSITION& pos) const {
        Node* n = N(pos);
        pos = P(n->next);
        return n->data;
    }
    T* GetPrev(POSITION& pos) const {
        Node* n = N(pos);
        pos = P(n->prev);
        return n->data;
    }
    T* GetAt(POSITION pos) const { return N(pos)->data; }
    void SetAt(POSITION pos, T* p) { N(pos)->data = p; }
    POSITION Find(const T* p, POSITION after = nullptr) const {
        for (Node* n = after ? N(after)->next : m_head; n; n = n->next)
            if (n->data == p)
                return P(n);
        return nullptr;
    }
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* n = m_head;
        while (index--)
            n = n->next;
        return P(n);
    }

    // Unlinks the element at pos; it is not destroyed.
    void RemoveAt(POSITION pos) {
        Node* n = N(pos);
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = n->prev;
        delete n;
        --m_count;
    }
    T* RemoveHead() {
        if (!m_head)
            return nullptr;
        T* p = m_head->data;
        RemoveAt(P(m_head));
        return p;
    }
    T* RemoveTail() {
        if (!m_tail)
            return nullptr;
        T* p = m_tail->data;
        RemoveAt(P(m_tail));
        return p;
    }
    // Empties the list without destroying anything.
    void RemoveAll() {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }
    // Moves every element of other, in order, to the end of this list; the
    // positions stay valid and now belong here. other ends empty.
    void SpliceTail(CPtrList& other) {
        if (&other == this || !other.m_head)
            return;
        other.m_head->prev = m_tail;
        if (m_tail)
            m_tail->next = other.m_head;
        else
            m_head = other.m_head;
        m_tail = other.m_tail;
        m_count += other.m_count;
        other.m_head = other.m_tail = nullptr;
        other.m_count = 0;
    }
    // Empties the list, destroying the elements when the list owns them.
    void Clear() {
        if (m_owning)
            for (Node* n = m_head; n; n = n->next)
                delete n->data;
        RemoveAll();
    }

    class iterator {
    public:
        explicit iterator(Node* n) : m_n(n) {}
        T* operator*() const { return m_n->data; }
        iterator& operator++() {
            m_n = m_n->next;
            return *this;
        }
        bool operator!=(const iterator& o) const { return m_n != o.m_n; }
        bool operator==(const iterator& o) const { return m_n == o.m_n; }

    private:
        Node* m_n;
    };
    iterator begin() const { return iterator(m_head); }
    iterator end() const { return iterator(nullptr); }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    bool m_owning;
};
