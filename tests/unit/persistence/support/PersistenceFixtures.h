#pragma once

#include "core/Archive.h"
#include "core/UserMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kvxtest {

using Bytes = std::vector<std::uint8_t>;

inline std::unique_ptr<CKorvexCADDoc> NewDrawing() {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    return doc;
}

// Tests treat two drawings as equal when these bytes are equal, so the same state has to be
// written the same way each time.
inline Bytes DrawingBytes(CKorvexCADDoc& doc) {
    Bytes out;
    CArchive ar(out, CArchive::store);
    WriteDrawing(ar, doc);
    return out;
}

// The document is not set up as a new one first; its content comes from the reader. Nothing is
// caught here, so a read error thrown as an exception reaches the test.
inline std::unique_ptr<CKorvexCADDoc> ReadBytes(const Bytes& bytes) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    CArchive ar(bytes);
    ReadDrawing(ar, *doc);
    return doc;
}

inline std::string DxfOf(CKorvexCADDoc& doc) {
    Bytes out;
    {
        // The archive ends with this block, before its output is turned into a string.
        CArchive ar(out, CArchive::store);
        ExportDxf(ar, doc);
    }
    return std::string(out.begin(), out.end());
}

// The file as group code / value pairs, codes trimmed.
inline std::vector<std::pair<std::string, std::string>> DxfPairs(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline is kept: "a\nb" gives "a" and "b".
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // A code left at the end without a value is dropped.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string code = lines[i];
        code.erase(0, code.find_first_not_of(' '));
        pairs.emplace_back(code, lines[i + 1]);
    }
    return pairs;
}

// The pairs of the first record "0 / kind" after the given section name,
// up to the next group 0.
inline std::vector<std::pair<std::string, std::string>>
DxfRecords(const std::string& text, const std::string& kind, const std::string& section) {
    // Collects each matching record in the section, not just one, and ends each with a separator
    // pair. For 0 LINE, 8 Walls, 0 CIRCLE and kind LINE the result is 0 LINE, 8 Walls, 0 --.
    auto pairs = DxfPairs(text);
    std::vector<std::pair<std::string, std::string>> out;
    bool inSection = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A section's name is the group 2 right after 0 SECTION. Group 2 occurs elsewhere too, so
        // the pair before it is checked.
        if (pairs[i].first == "2" && i > 0 &&
            pairs[i - 1] == std::pair<std::string, std::string>("0", "SECTION"))
            inSection = pairs[i].second == section;
        if (inSection && pairs[i].first == "0" && pairs[i].second == kind) {
            // The k == i test lets the record's own leading group 0 through; the next group 0 ends
            // it.
            for (size_t k = i; k < pairs.size() && (k == i || pairs[k].first != "0"); ++k)
                out.push_back(pairs[k]);
            out.emplace_back("0", "--"); // record separator
        }
    }
    return out;
}

// Value of the first group of that code in a record, or "<none>".
inline std::string Group(const std::vector<std::pair<std::string, std::string>>& record,
                         const std::string& code, int nth = 0) {
    // nth counts from zero and drops only on a matching code, so nth = 1 skips the first match and
    // returns the second.
    for (const auto& p : record)
        if (p.first == code && nth-- == 0)
            return p.second;
    return "<none>";
}

inline int CountCode(const std::vector<std::pair<std::string, std::string>>& record,
                     const std::string& code) {
    // On a DxfRecords result, code "0" counts twice per record, once for its start and once for
    // the separator.
    int n = 0;
    for (const auto& p : record)
        n += p.first == code;
    return n;
}

// Records every message instead of showing it, answering with a set value.
class CMessageRecorder : public IUserMessages {
public:
    // The previous receiver is fetched before the body installs this one, so the destructor can
    // put it back. Nested recorders must therefore end in reverse order, as scopes do.
    explicit CMessageRecorder(int answer = IDOK) : m_answer(answer), m_previous(GetUserMessages()) {
        SetUserMessages(this);
    }
    ~CMessageRecorder() override { SetUserMessages(m_previous); }
    // Only the text is kept; caption and flags are ignored, and each message gets the same answer.
    int MessageBox(const CString& text, const CString&, unsigned) override {
        messages.push_back(text.ToUtf8());
        return m_answer;
    }
    std::vector<std::string> messages;

private:
    int m_answer;
    IUserMessages* m_previous;
};

// A fresh folder, removed with its contents.
class CTempFolder {
public:
    CTempFolder() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("kvx-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder() {
        std::error_code ec;
        // The error_code form doesn't throw for file system errors, so a file still in use can't
        // end the test run from this destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }
    // Lists the top level only, in no particular order; sort before comparing with a fixed list.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

// A file that can't be opened gives an empty result, the same as an empty file.
inline Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    // Truncating keeps no tail of a longer earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace kvxtest
