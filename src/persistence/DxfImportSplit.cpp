#include "core/Cores.h"
#include "persistence/DxfImporter.h"
#include "persistence/DxfReader.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <vector>

namespace kvx::dxfimport {

namespace {

bool IsCode(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// The beginning of the first line at or after from that reads "0" and is
// followed by a line that is neither blank nor a number: in a file that reads
// at all, only a 0 group and its type's name look so. The end of the bytes
// when there is none. Only a guess: the reader of the stretch before checks it.
size_t RecordStartFrom(std::string_view bytes, size_t from) {
    const size_t size = bytes.size();
    const char* data = bytes.data();
    const auto lineEnd = [&](size_t at) {
        const void* nl = std::memchr(data + at, '\n', size - at);
        return nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) : size;
    };
    size_t at = from;
    if (at > 0 && at < size && data[at - 1] != '\n')
        at = lineEnd(at) + 1;
    while (at < size) {
        const size_t end = lineEnd(at);
        if (end >= size)
            return size;
        if (DxfTrimmed(bytes.substr(at, end - at)) == "0") {
            const size_t next = end + 1;
            const std::string_view value = DxfTrimmed(bytes.substr(next, lineEnd(next) - next));
            if (!value.empty() && !IsCode(value))
                return at;
        }
        at = end + 1;
    }
    return size;
}

// The records of one stretch, kept from one use to the next so that their
// pairs' room is reused.
struct CChunk {
    enum class End { next, section, file, failed };
    std::vector<CEntityRecord> records;
    size_t count = 0;
    End end = End::file;
    // For End::next: where the record after the last begins, which must be
    // where the next stretch was begun, and the lines before it.
    size_t stop = 0, lines = 0, to = 0;
    bool ready = false;
};

// The records whose 0 group begins in [from, to), lines counted from from.
void ReadChunk(std::string_view bytes, size_t from, size_t to, const CDrawingSettings& blank,
               CChunk& c) {
    c.count = 0;
    c.end = CChunk::End::file;
    c.to = to;
    if (from >= to && to < bytes.size()) {
        // A record longer than a stretch began before: nothing starts here.
        c.end = CChunk::End::next;
        c.stop = from;
        c.lines = 0;
        return;
    }
    CDxfReader reader(bytes);
    reader.Seek(from, 0);
    try {
        for (;;) {
            if (c.count == c.records.size())
                c.records.emplace_back();
            CEntityRecord& rec = c.records[c.count];
            if (!ReadRecord(reader, rec.record, rec.end, rec.endLine))
                return;
            rec.ahead = reader.Position();
            rec.Prepare(blank);
            ++c.count;
            if (rec.record.type == "ENDSEC") {
                c.end = CChunk::End::section;
                return;
            }
            if (!reader.HasPutBack())
                return;
            if (reader.PairStart() >= to) {
                c.end = CChunk::End::next;
                c.stop = reader.PairStart();
                // The put-back pair is its code line and its value line.
                c.lines = reader.Line() - 2;
                return;
            }
        }
    } catch (...) {
        // The record that broke is read again by the plain loop, which says why.
        c.end = CChunk::End::failed;
    }
}

class CSplitReading {
public:
    CSplitReading(std::string_view bytes, size_t start, size_t chunkBytes, unsigned threads,
                  const CDrawingSettings& blank)
        : m_bytes(bytes), m_start(start), m_chunkBytes(chunkBytes),
          m_chunks((bytes.size() - start + chunkBytes - 1) / chunkBytes), m_slots(2 * threads + 2),
          m_blank(blank) {
        for (unsigned i = 0; i < threads; ++i) {
            try {
                m_threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    ~CSplitReading() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_free.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    CSplitReading(const CSplitReading&) = delete;
    CSplitReading& operator=(const CSplitReading&) = delete;

    bool Started() const { return !m_threads.empty(); }
    size_t Chunks() const { return m_chunks; }
    size_t From(size_t k) const {
        return k == 0          ? m_start
               : k >= m_chunks ? m_bytes.size()
                               : RecordStartFrom(m_bytes, m_start + k * m_chunkBytes);
    }

    // Stretch k, once read.
    CChunk& Wait(size_t k) {
        CChunk& c = m_slots[k % m_slots.size()];
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [&] { return c.ready; });
        return c;
    }
    // Stretch k was taken: its room serves a later one.
    void Done(size_t k) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[k % m_slots.size()].ready = false;
            m_taken = k + 1;
            // A thread woken takes every free stretch in turn: waking one for
            // each would cost the taking thread a system call a stretch.
            wake = m_taken + m_slots.size() - m_next >= std::min<size_t>(4, m_slots.size());
        }
        if (wake)
            m_free.notify_one();
    }

private:
    void Work() {
        pthread_setname_np(pthread_self(), "dxf reader");
        for (;;) {
            size_t k = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_free.wait(lock, [&] {
                    return m_stop || m_next >= m_chunks || m_next > m_last ||
                           m_next < m_taken + m_slots.size();
                });
                if (m_stop || m_next >= m_chunks || m_next > m_last)
                    return;
                k = m_next++;
            }
            CChunk& c = m_slots[k % m_slots.size()];
            ReadChunk(m_bytes, From(k), From(k + 1), m_blank, c);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                c.ready = true;
                // Nothing after a stretch that ends the section is taken.
                if (c.end != CChunk::End::next && k < m_last) {
                    m_last = k;
                    m_free.notify_all();
                }
            }
            // Only the taking thread waits for a stretch.
            m_ready.notify_one();
        }
    }

    std::string_view m_bytes;
    size_t m_start, m_chunkBytes, m_chunks;
    std::vector<CChunk> m_slots;
    const CDrawingSettings& m_blank;
    std::mutex m_mutex;
    // A stretch read; room for another (or the end).
    std::condition_variable m_ready, m_free;
    size_t m_next = 0, m_taken = 0, m_last = static_cast<size_t>(-1);
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace

bool CImporter::ReadEntitiesSplit(CEntityList& into) {
    const size_t start = m_reader.Position();
    const unsigned threads =
        m_split.threads ? m_split.threads : std::min(kvx::UsableCores(), 33u) - 1;
    if (m_reader.IsBinary() || m_reader.HasPutBack() || threads == 0 || m_split.chunkBytes == 0 ||
        m_bytes.size() - start < std::max<size_t>(m_split.leastBytes, 1))
        return false;
    CSplitReading split(m_bytes, start, m_split.chunkBytes, threads, m_blank);
    if (!split.Started())
        return false;
    // Lines before the stretch being taken, and where the plain loop would
    // read on after the last record taken.
    size_t base = m_reader.Line();
    size_t resume = start, resumeLine = base;
    for (size_t k = 0; k < split.Chunks(); ++k) {
        CChunk& c = split.Wait(k);
        for (size_t i = 0; i < c.count; ++i) {
            CEntityRecord& rec = c.records[i];
            rec.record.line += base;
            rec.endLine += base;
            resume = rec.end;
            resumeLine = rec.endLine;
            if (TakeRecord(rec, into, "ENDSEC", false)) {
                m_reader.Seek(rec.end, rec.endLine);
                return true;
            }
        }
        if (c.end != CChunk::End::next || c.stop != c.to)
            break;
        base += c.lines;
        split.Done(k);
    }
    m_reader.Seek(resume, resumeLine);
    return false;
}

} // namespace kvx::dxfimport
