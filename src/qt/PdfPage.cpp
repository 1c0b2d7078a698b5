#include "qt/PdfPage.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <string>
#include <vector>

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;

// Huffman codes alone: the stream is digits and spaces, which that packs to
// about half at several times the speed of matching repeats. Empty when
// zlib fails.
std::vector<unsigned char> Deflate(const std::string& in) {
    std::vector<unsigned char> out;
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY) != Z_OK)
        return out;
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        out.clear();
    return out;
}

// The file as it goes out: where each object starts.
struct CPdfFile {
    explicit CPdfFile(const PagePut& put_) : put(put_) {}
    const PagePut& put;
    std::size_t written = 0;
    std::vector<std::size_t> offsets; // by object number, from 1

    void Put(const std::string& text) {
        put(text.data(), text.size());
        written += text.size();
    }
    void Object(std::size_t number, const std::string& body) {
        Start(number);
        Put(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
    }
    void Start(std::size_t number) {
        if (offsets.size() < number)
            offsets.resize(number);
        offsets[number - 1] = written;
    }
};

// The content stream: coordinates in millimetres, y down, under a matrix
// that maps them to the page's points.
class CPdfContent : public CVectorSurface {
public:
    // Content streams are objects from 4 on; the page (3) goes last, once
    // their count is known.
    static constexpr std::size_t kFirstStream = 4;
    explicit CPdfContent(CPdfFile& file) : m_file(file) {}

    void SetPen(COLORREF color, double widthMm) override {
        if (m_penSet && color == m_color && widthMm == m_width)
            return;
        if (!m_penSet || color != m_color) {
            const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0,
                         b = GetBValue(color) / 255.0;
            Numbers({r, g, b});
            text += "RG ";
            Numbers({r, g, b});
            text += "rg\n";
        }
        if (!m_penSet || widthMm != m_width) {
            // A width of 0 is PDF's own thinnest line the device can show.
            Numbers({widthMm});
            text += "w\n";
        }
        m_penSet = true;
        m_color = color;
        m_width = widthMm;
    }
    void MoveTo(double x, double y) override {
        Numbers({x, y});
        text += "m\n";
    }
    void LineTo(double x, double y) override {
        Numbers({x, y});
        text += "l\n";
    }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
        Numbers({x1, y1, x2, y2, x3, y3});
        text += "c\n";
    }
    void ClosePath() override { text += "h\n"; }
    void StrokePath() override {
        text += "S\n";
        CutWhenLong();
    }
    void FillPath() override {
        text += "f\n";
        CutWhenLong();
    }

    // The page's content as streams of about kChunk bytes each, deflated on
    // other threads while the drawing goes on and written out in order as
    // they are done, a few of them in flight at a time; a page reads them as
    // one.
    void Cut() {
        if (text.empty())
            return;
        chunks.push_back(
            std::async(std::launch::async, [piece = std::move(text)] { return Deflate(piece); }));
        text.clear();
        text.reserve(kChunk + 4096);
        while (chunks.size() > kInFlight)
            WriteOldest();
    }
    // Writes every stream still in flight.
    void Finish() {
        Cut();
        while (!chunks.empty())
            WriteOldest();
    }
    std::string text;
    std::size_t streams = 0; // written so far
    bool good = true;

private:
    static constexpr size_t kChunk = 1 << 20;
    static constexpr size_t kInFlight = 8;
    std::deque<std::future<std::vector<unsigned char>>> chunks;
    CPdfFile& m_file;

    void WriteOldest() {
        const std::vector<unsigned char> packed = chunks.front().get();
        chunks.pop_front();
        good = good && !packed.empty();
        const std::size_t number = kFirstStream + streams++;
        m_file.Start(number);
        m_file.Put(std::to_string(number) + " 0 obj\n<< /Length " + std::to_string(packed.size()) +
                   " /Filter /FlateDecode >>\nstream\n");
        m_file.put(reinterpret_cast<const char*>(packed.data()), packed.size());
        m_file.written += packed.size();
        m_file.Put("\nendstream\nendobj\n");
    }
    void CutWhenLong() {
        if (text.size() >= kChunk)
            Cut();
    }
    // Thousandths of a millimetre, far below a printer's dot, written as
    // whole numbers with a decimal point put in: printing doubles costs more
    // than the rest of the page.
    void Numbers(std::initializer_list<double> values) {
        for (double v : values) {
            char buffer[32];
            char* end = buffer + sizeof buffer;
            char* p = end;
            *--p = ' ';
            const double scaled = std::isfinite(v) ? std::nearbyint(v * 1000.0) : 0.0;
            const bool negative = scaled < 0;
            // Far off the page is as good as the page's edge plus a kilometre.
            std::uint64_t n = static_cast<std::uint64_t>(std::min(std::fabs(scaled), 1e12));
            const std::uint64_t whole = n / 1000;
            unsigned fraction = static_cast<unsigned>(n % 1000);
            if (fraction != 0) {
                int digits = 3;
                while (fraction % 10 == 0) {
                    fraction /= 10;
                    --digits;
                }
                for (int i = 0; i < digits; ++i) {
                    *--p = static_cast<char>('0' + fraction % 10);
                    fraction /= 10;
                }
                *--p = '.';
            }
            std::uint64_t w = whole;
            do {
                *--p = static_cast<char>('0' + w % 10);
                w /= 10;
            } while (w != 0);
            if (negative && n != 0)
                *--p = '-';
            text.append(p, end);
        }
    }
    bool m_penSet = false;
    COLORREF m_color = 0;
    double m_width = 0;
};

// Six decimals keep a page size from rounding up into another pixel.
std::string Number(double v) {
    char buffer[48];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    return std::string(buffer, error == std::errc() ? end : buffer);
}
} // namespace

bool DrawPdfPage(double widthMm, double heightMm, const std::function<void(CVectorSurface&)>& draw,
                 const PagePut& put) {
    CPdfFile file(put);
    file.Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    file.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    file.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    CPdfContent content(file);
    const double w = widthMm * kPointsPerMm, h = heightMm * kPointsPerMm;
    content.text = Number(kPointsPerMm) + " 0 0 " + Number(-kPointsPerMm) + " 0 " + Number(h) +
                   " cm\n0 J 1 j\n";
    draw(content);
    content.Finish();
    if (!content.good)
        return false;
    std::string contents;
    for (std::size_t i = 0; i < content.streams; ++i)
        contents += std::to_string(CPdfContent::kFirstStream + i) + " 0 R ";
    file.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(w) + " " + Number(h) +
                       "] /Resources << >> /Contents [" + contents + "] >>");
    const std::size_t xref = file.written;
    std::string tail =
        "xref\n0 " + std::to_string(file.offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : file.offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        tail += entry;
    }
    tail += "trailer\n<< /Size " + std::to_string(file.offsets.size() + 1) +
            " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    file.Put(tail);
    return true;
}

bool DrawPdfPage(double widthMm, double heightMm, const std::function<void(CVectorSurface&)>& draw,
                 std::string& bytes) {
    bytes.clear();
    return DrawPdfPage(widthMm, heightMm, draw,
                       [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
}
