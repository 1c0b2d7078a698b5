#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A UTF-16 string: our strings are UTF-16 throughout, in memory and in files.
class CString {
public:
    CString() = default;
    CString(const char16_t* s) : m_s(s ? s : u"") {}
    CString(std::u16string s) : m_s(std::move(s)) {}
    CString(std::u16string_view s) : m_s(s) {}
    CString(char16_t ch, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, ch) {}
    // UTF-8 text, as source literals and the outside world give it.
    CString(const char* utf8) : CString(FromUtf8(utf8 ? utf8 : "")) {}
    CString(const std::string& utf8) : CString(FromUtf8(utf8)) {}

    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char16_t GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
    char16_t operator[](int i) const { return GetAt(i); }
    void SetAt(int i, char16_t ch) { m_s[static_cast<size_t>(i)] = ch; }
    const char16_t* c_str() const { return m_s.c_str(); }
    const std::u16string& str() const { return m_s; }
    std::u16string_view view() const { return m_s; }

    // <0, 0, >0 by UTF-16 code unit.
    int Compare(const CString& other) const;
    // The same after simple upper-casing of both sides.
    int CompareNoCase(const CString& other) const;

    // Simple one-to-one Unicode upper-casing: the length never changes, so a
    // key made from a name keeps the name's length.
    CString& MakeUpper();
    CString& MakeLower();
    CString Upper() const { return CString(*this).MakeUpper(); }

    // Index of the first match at or after start, or -1.
    int Find(char16_t ch, int start = 0) const;
    int Find(const CString& sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    CString& TrimRight();
    CString& TrimLeft();
    CString& Trim() { return TrimRight().TrimLeft(); }
    int Replace(char16_t from, char16_t to);

    CString& operator+=(const CString& other) {
        m_s += other.m_s;
        return *this;
    }
    CString& operator+=(char16_t ch) {
        m_s += ch;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

    // printf-style formatting of the string-table texts. Numbers always use a full
    // stop as the decimal mark, whatever the process locale says.
    using FormatArg = std::variant<long long, unsigned long long, double, std::u16string>;
    static CString FormatV(const CString& format, const std::vector<FormatArg>& args);
    template <class... Args> static CString Formatted(const CString& format, const Args&... args) {
        return FormatV(format, std::vector<FormatArg>{ToArg(args)...});
    }
    template <class... Args> void Format(const CString& format, const Args&... args) {
        *this = Formatted(format, args...);
    }

private:
    template <class T> static FormatArg ToArg(const T& v) {
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<double>(v);
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            return static_cast<long long>(v);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<unsigned long long>(v);
        else if constexpr (std::is_enum_v<T>)
            return static_cast<long long>(v);
        else
            return CString(v).m_s;
    }

    std::u16string m_s;
};

// Upper-casing of one UTF-16 code unit by the simple Unicode mapping.
char16_t ToUpperChar(char16_t ch);
char16_t ToLowerChar(char16_t ch);
