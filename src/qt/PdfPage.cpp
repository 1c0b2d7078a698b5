#include "qt/PdfPage.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// The content stream: coordinates in millimetres, y down, under a matrix
// that maps them to the page's points.
class CPdfContent : public CVectorSurface {
public:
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
    // other threads while the drawing goes on; a page reads them as one.
    void Cut() {
        if (text.empty())
            return;
        chunks.push_back(
            std::async(std::launch::async, [piece = std::move(text)] { return Deflate(piece); }));
        text.clear();
        text.reserve(kChunk + 4096);
    }
    std::string text;
    std::vector<std::future<std::vector<unsigned char>>> chunks;

private:
    static constexpr size_t kChunk = 1 << 20;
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
                 std::string& bytes) {
    CPdfContent content;
    const double w = widthMm * kPointsPerMm, h = heightMm * kPointsPerMm;
    content.text = Number(kPointsPerMm) + " 0 0 " + Number(-kPointsPerMm) + " 0 " + Number(h) +
                   " cm\n0 J 1 j\n";
    draw(content);
    content.Cut();

    bytes.clear();
    std::vector<size_t> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(bytes.size());
        bytes += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string contents;
    for (size_t i = 0; i < content.chunks.size(); ++i)
        contents += std::to_string(4 + i) + " 0 R ";
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(w) + " " + Number(h) +
           "] /Resources << >> /Contents [" + contents + "] >>");
    bool good = true;
    for (auto& chunk : content.chunks) {
        const std::vector<unsigned char> packed = chunk.get();
        good = good && !packed.empty();
        offsets.push_back(bytes.size());
        bytes += std::to_string(offsets.size()) + " 0 obj\n<< /Length " +
                 std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n";
        bytes.append(reinterpret_cast<const char*>(packed.data()), packed.size());
        bytes += "\nendstream\nendobj\n";
    }
    if (!good)
        return false;
    const size_t xref = bytes.size();
    bytes += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        bytes += entry;
    }
    bytes += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
             " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return true;
}
