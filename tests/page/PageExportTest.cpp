/*
 * Measures exported pages instead of trusting the exporter's own figures. Drawings built in memory
 * go through ExportPage or PaintPage, and the sample goes through the command-line program; the
 * files land in TempDir. Rasterise turns a PDF into pixels at kDotsPerMm, so a length on paper
 * becomes a count of inked pixels, while SVG is read as XML or drawn by Qt. The tests need pdfinfo
 * and pdftoppm on the path. main sets up Qt before the tests run and removes TempDir after them.
 */
#include "qt/PageExport.h"
#include "display/PageLayout.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/Linetype.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Pages read back the way a reader of the file sees them: PDF through
// poppler-utils (pdfinfo, pdftoppm), SVG as XML and through Qt's renderer.

namespace fs = std::filesystem;

namespace {
// An inch is 25.4 mm, so 254 / 25.4 = 10; an A3 sheet on its side becomes 4200 by 2970 pixels.
constexpr int kDotsPerMm = 10; // pdftoppm at 254 dpi
// Handed to the constructors of the entities built here; as a global it lives through all the
// tests.
CDrawingSettings g_props;

// Pixels row by row from the top without padding, one byte for each channel: one channel for grey,
// three for colour.
struct Picture {
    int width = 0, height = 0, channels = 1;
    std::vector<unsigned char> data;
    // Doesn't check its arguments: x and y have to lie inside the picture. With width 4200 and 3
    // channels, At(2, 1) is byte (4200 + 2) * 3 = 12606.
    const unsigned char* At(int x, int y) const {
        return &data[(static_cast<size_t>(y) * width + x) * channels];
    }
    // Looks at the first channel alone, so pure red would count as blank. The helpers that use it
    // are given grey pictures.
    bool Ink(int x, int y) const { return At(x, y)[0] < 128; }
};

// The folder is made on the first call, and later calls return the same path without making it
// again. The process id keeps test programs that run at once apart.
fs::path TempDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("kvx_page_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The stream closes at the end of the statement, so a program started next finds the whole file.
void Save(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns what the command wrote to standard output. Its exit status is dropped, and a command
// that can't start gives an empty string, so callers check the text itself.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// A binary PGM or PPM as pdftoppm writes it.
Picture ReadPnm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Picture pic;
    in >> magic >> pic.width >> pic.height >> maxValue;
    // Exactly one whitespace character parts the header from the pixels. Skipping more would
    // swallow pixels whose bytes happen to equal a space or a newline.
    in.get();
    pic.channels = magic == "P6" ? 3 : 1;
    // If the file couldn't be opened, width and height are 0 and the picture is empty.
    pic.data.resize(static_cast<size_t>(pic.width) * pic.height * pic.channels);
    in.read(reinterpret_cast<char*>(pic.data.data()),
            static_cast<std::streamsize>(pic.data.size()));
    return pic;
}

// The PDF's first page at kDotsPerMm, grey or in colour, without smoothing.
Picture Rasterise(const fs::path& pdf, bool colour) {
    // pdftoppm adds the extension itself: "wall.pdf" gives the stem "wall_raster" and the file
    // "wall_raster.pgm". With -singlefile it adds no page number.
    const fs::path stem = pdf.parent_path() / (pdf.stem().string() + "_raster");
    // Multiplied before dividing to stay exact in integers: 10 * 254 / 10 = 254, where 254 / 10
    // first would lose the fraction.
    const std::string command = "pdftoppm -r " + std::to_string(kDotsPerMm * 254 / 10) +
                                (colour ? "" : " -gray") + " -aa no -aaVector no -singlefile '" +
                                pdf.string() + "' '" + stem.string() + "'";
    // ASSERT can't be used in a function that returns a value, so after a failure the code still
    // goes on to read the picture.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadPnm(stem.string() + (colour ? ".ppm" : ".pgm"));
}

// Inked stretches along a row.
std::vector<int> RunsOnRow(const Picture& p, int y) {
    // Lengths from left to right: two blank pixels, three inked, one blank and two inked give {3,
    // 2}.
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < p.width; ++x) {
        if (p.Ink(x, y)) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    // A run that reaches the right edge meets no blank pixel to end it, so it is added here.
    if (run)
        runs.push_back(run);
    return runs;
}

// Counts the inked pixels of column x from fromY up to but not including toY, whether or not they
// touch. The range has to lie inside the picture.
int InkDown(const Picture& p, int x, int fromY, int toY) {
    int n = 0;
    for (int y = fromY; y < toY; ++y)
        n += p.Ink(x, y);
    return n;
}

// The entity comes from new and isn't freed here; the callers hand it to a document or to an
// entity list.
CLineEntity* Line(CPoint2D a, CPoint2D b, std::int16_t color, double lineweight,
                  CLinetype* lt = LinetypeContinuous()) {
    auto* e = new CLineEntity(g_props, a, b);
    e->SetColor(color);
    e->lineweight = lineweight;
    e->linetype = lt;
    return e;
}

// A plan in millimetres: a 10 m wall drawn 0.50 mm wide in red, 3 m below it
// a dashed line (500 on, 250 off: 10 mm and 5 mm at 1:50), a blue circle.
struct Plan {
    Plan() {
        // Keeps the pattern's lengths in drawing units, so that 500 units at 1:50 are 10 mm on
        // paper.
        doc.m_settings.linetypeScale = 1.0;
        doc.AppendEntity(Line({0, 0}, {10000, 0}, 1, 0.50));
        doc.AppendEntity(Line({0, -3000}, {10000, -3000}, 7, 0.0, &dashed));
        // Reaches from y = -5000 down to -7000, which makes the plan 10 m wide and 7 m high. The
        // layout test counts on that.
        auto* c = new CEllipseEntity(g_props, CPoint2D(5000, -6000), 1000);
        c->SetColor(5);
        c->lineweight = 0.35;
        c->linetype = LinetypeContinuous();
        doc.AppendEntity(c);
    }
    // A failed export is reported here, yet the bytes are returned all the same, so the calling
    // test runs on.
    std::string Export(PageFormat format, const CPlotOptions& options) {
        std::string bytes, error;
        EXPECT_TRUE(ExportPage(doc, options, format, bytes, error)) << error;
        return bytes;
    }
    CKorvexCADDoc doc;
    // The dashed line is given this member's address, so a Plan has to stay in place while its
    // document is in use.
    CLinetype dashed{u"DASHED", u"", u"500, -250"};
};

// The scale is the denominator: 50 means 1:50, at which the 10 m wall is 200 mm long on the 420 mm
// wide sheet.
CPlotOptions A3At50() {
    CPlotOptions o;
    o.paper = "A3";
    o.landscape = true;
    o.scale = 50;
    return o;
}

// The row holding the longest inked run, and that run.
int LongestRunRow(const Picture& p, int& longest) {
    // Stays -1 on a blank page. Of several rows with equally long runs the topmost wins, so for a
    // thick stroke this is near its upper edge and not its axis.
    int row = -1;
    longest = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int run : RunsOnRow(p, y)) {
            if (run > longest) {
                longest = run;
                row = y;
            }
        }
    }
    return row;
}

} // namespace

TEST(PageExport, PdfPageIsThePapersSizeInMillimetres) {
    struct Case {
        const char* paper;
        bool landscape;
        double width, height; // mm
    } cases[] = {
        {"A3", true, 420, 297},
        {"A4", false, 210, 297},
        {"A0", true, 1189, 841},
        {"Letter", false, 215.9, 279.4},
    };
    Plan plan;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        CPlotOptions o;
        o.paper = c.paper;
        o.landscape = c.landscape;
        const fs::path pdf = TempDir() / "size.pdf";
        Save(pdf, plan.Export(PageFormat::pdf, o));
        const std::string info = Output("pdfinfo '" + pdf.string() + "'");
        double w = 0, h = 0;
        const size_t at = info.find("Page size:");
        // The search result is used as an offset below, so the test must stop here if the text
        // isn't there.
        ASSERT_NE(at, std::string::npos) << info;
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h);
        // pdfinfo gives points of 1/72 inch: A3's 1190.55 points * 25.4 / 72 are 420 mm.
        EXPECT_NEAR(w * 25.4 / 72, c.width, 0.05);
        EXPECT_NEAR(h * 25.4 / 72, c.height, 0.05);
    }
}

TEST(PageExport, TenMetreWallAtOneToFiftyIs200MmWithAHalfMillimetreStroke) {
    Plan plan;
    const fs::path pdf = TempDir() / "wall.pdf";
    Save(pdf, plan.Export(PageFormat::pdf, A3At50()));
    const Picture p = Rasterise(pdf, false);
    ASSERT_EQ(p.width, 420 * kDotsPerMm);
    int longest = 0;
    const int row = LongestRunRow(p, longest);
    ASSERT_GE(row, 0);
    // 200 mm at 10 dots are 2000 pixels; the two spare ones allow for rounding at the ends.
    EXPECT_NEAR(longest, 200 * kDotsPerMm, 2);
    // Across the stroke, in the middle of the wall.
    int middle = 0;
    // Stops at the row's first inked pixel, the wall's left end, and adds half its length: 1100 +
    // 1000 = 2100.
    for (int x = 0; x < p.width && !middle; ++x)
        if (p.Ink(x, row))
            middle = x + longest / 2;
    EXPECT_NEAR(InkDown(p, middle, row - 20, row + 20), 0.5 * kDotsPerMm, 1);
    // Centred on the page: the drawing's extents run 10 m across.
    const int left = middle - longest / 2;
    // The wall leaves 420 - 200 = 220 mm free, so 110 mm or 1100 pixels on its left.
    EXPECT_NEAR(left, (420 - 200) / 2 * kDotsPerMm, 2);
}

TEST(PageExport, DashesAreTheirLengthAtPaperScale) {
    struct Case {
        const char* name;
        double scale;
        double dashMm, gapMm;
    } cases[] = {{"1:50", 50, 10, 5}, {"1:100", 100, 5, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        CPlotOptions o = A3At50();
        o.scale = c.scale;
        const fs::path pdf = TempDir() / "dashes.pdf";
        Save(pdf, plan.Export(PageFormat::pdf, o));
        const Picture p = Rasterise(pdf, false);
        int longest = 0;
        const int wall = LongestRunRow(p, longest);
        // The dashed line lies 3 m below the wall, a pixel wide.
        const int near = wall + static_cast<int>(std::lround(3000 / c.scale * kDotsPerMm));
        // The computed row can be a few pixels off, as the wall's row is taken near the edge of
        // its stroke. Of the rows within 5 pixels, the one with the most separate runs is the
        // dashed line.
        int row = near;
        for (int y = near - 5; y <= near + 5; ++y)
            if (RunsOnRow(p, y).size() > RunsOnRow(p, row).size())
                row = y;
        std::vector<int> runs = RunsOnRow(p, row);
        // Leaves at least two inner dashes to measure once the first and last are set aside.
        ASSERT_GE(runs.size(), 4u);
        // Inner dashes only: the ends may be cut.
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_NEAR(runs[i], c.dashMm * kDotsPerMm, 2) << "dash " << i;
        std::vector<int> gaps;
        // The left margin is skipped first, and a gap is stored when ink follows it, so neither
        // margin is taken for a gap.
        int x = 0, gap = 0;
        while (x < p.width && !p.Ink(x, row))
            ++x;
        for (; x < p.width; ++x) {
            if (!p.Ink(x, row)) {
                ++gap;
            } else if (gap) {
                gaps.push_back(gap);
                gap = 0;
            }
        }
        ASSERT_FALSE(gaps.empty());
        for (int g : gaps)
            EXPECT_NEAR(g, c.gapMm * kDotsPerMm, 2);
    }
}

TEST(PageExport, MonochromeHoldsNoColourButBlack) {
    Plan plan;
    // Returns two counts: pixels whose channels differ, and pixels with any channel darker than
    // 250.
    const auto colouredPixels = [](const Picture& p) {
        int n = 0, ink = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const unsigned char* c = p.At(x, y);
                n += !(c[0] == c[1] && c[1] == c[2]);
                ink += c[0] < 250 || c[1] < 250 || c[2] < 250;
            }
        }
        return std::pair(n, ink);
    };
    // Both exports share these options apart from monochrome, so the coloured one proves that
    // there was colour to remove.
    CPlotOptions o = A3At50();
    const fs::path colour = TempDir() / "colour.pdf";
    Save(colour, plan.Export(PageFormat::pdf, o));
    EXPECT_GT(colouredPixels(Rasterise(colour, true)).first, 1000); // the red wall, the circle
    o.monochrome = true;
    const fs::path mono = TempDir() / "mono.pdf";
    Save(mono, plan.Export(PageFormat::pdf, o));
    const Picture p = Rasterise(mono, true);
    const auto [coloured, ink] = colouredPixels(p);
    EXPECT_EQ(coloured, 0);
    // A blank page would hold no colour either, so the ink has to be there too.
    EXPECT_GT(ink, 1000);
    // Rules out greys as well. Looking at one channel is enough, as the channels were just found
    // equal, and full black or white can be asked for because Rasterise turns smoothing off.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            ASSERT_TRUE(p.At(x, y)[0] == 0 || p.At(x, y)[0] == 255) << x << "," << y;
}

TEST(PageExport, SvgIsPaperSizedAndItsPathsAreInPaperMillimetres) {
    Plan plan;
    const std::string svg = plan.Export(PageFormat::svg, A3At50());
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    QString width, height, viewBox;
    std::vector<std::pair<QString, QString>> paths; // style, d
    // The reader also reports its end after an error, so hasError below has to tell a finished
    // file from a broken one.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"svg") {
            width = xml.attributes().value("width").toString();
            height = xml.attributes().value("height").toString();
            viewBox = xml.attributes().value("viewBox").toString();
        } else if (xml.name() == u"path") {
            paths.emplace_back(xml.attributes().value("style").toString(),
                               xml.attributes().value("d").toString());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(width, "420mm");
    EXPECT_EQ(height, "297mm");
    // With 420 units across 420 mm, one unit of a path's coordinates is one millimetre of paper.
    EXPECT_EQ(viewBox, "0 0 420 297");
    // The wall: one straight path 200 mm long, stroked 0.5 mm wide.
    bool wall = false;
    for (const auto& [style, d] : paths) {
        // A straight path splits into six parts, such as "M 110 100 L 310 100": the coordinates
        // are parts 1, 2, 4 and 5.
        const QStringList t = d.split(' ', Qt::SkipEmptyParts);
        // The size is tested first, as the other two conditions index into the list.
        if (t.size() != 6 || t[0] != "M" || t[3] != "L")
            continue;
        const double length =
            std::hypot(t[4].toDouble() - t[1].toDouble(), t[5].toDouble() - t[2].toDouble());
        if (std::fabs(length - 200) < 1e-6) {
            wall = true;
            EXPECT_TRUE(style.contains("stroke-width:0.5;")) << style.toStdString();
            // Centred on the sheet, the wall starts at (420 - 200) / 2 = 110 mm.
            EXPECT_NEAR(t[1].toDouble(), 110, 1e-6);
        }
    }
    EXPECT_TRUE(wall);
    // The circle is curves, not a tessellation.
    const bool curve = std::any_of(paths.begin(), paths.end(), [](const auto& p) {
        // A full circle is expected as four cubic curves and no straight piece.
        return p.second.count('C') == 4 && !p.second.contains('L');
    });
    EXPECT_TRUE(curve);
}

// The sample drawing holds lines, arcs, circles, ellipses, wide polylines,
// solids, text and block references.
TEST(PageExport, SampleSvgShowsWhatItsPdfShows) {
    CKorvexCADDoc doc;
    ASSERT_TRUE(fs::exists(KVX_SAMPLE));
    const std::string korvexcad = KVX_KORVEXCAD;
    const fs::path pdf = TempDir() / "sample.pdf", svg = TempDir() / "sample.svg";
    // Both exports get the same options, so any difference between the pages comes from the
    // format.
    const std::string options = " --paper A3 --landscape --scale 1:1 --area limits";
    ASSERT_EQ(
        std::system(
            (korvexcad + " export-pdf " KVX_SAMPLE " '" + pdf.string() + "'" + options).c_str()),
        0);
    ASSERT_EQ(
        std::system(
            (korvexcad + " export-svg " KVX_SAMPLE " '" + svg.string() + "'" + options).c_str()),
        0);
    const Picture fromPdf = Rasterise(pdf, false);
    QSvgRenderer renderer(QString::fromStdString(svg.string()));
    ASSERT_TRUE(renderer.isValid());
    // As large as the rasterised PDF, so the same pixel position means the same place on the page
    // in both.
    QImage image(fromPdf.width, fromPdf.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter's own scope ends the painting before the image's pixels are read.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    // Compared in 1 mm cells: poppler draws the thinnest lines a pixel wide
    // where Qt smooths them to a trace of colour, and the two round edges to
    // neighbouring pixels; a cell inked in one picture has to be inked in
    // the other or beside it there.
    const int columns = fromPdf.width / kDotsPerMm, rows = fromPdf.height / kDotsPerMm;
    std::vector<char> pdfInk(static_cast<size_t>(columns) * rows), svgInk(pdfInk.size());
    // Stops at whole cells: leftover pixels at the right or bottom edge would index past the last
    // cell.
    for (int y = 0; y < rows * kDotsPerMm; ++y) {
        for (int x = 0; x < columns * kDotsPerMm; ++x) {
            // Pixel (1234, 56) of a 4200 wide picture lies in column 123 of row 5, which is cell 5
            // * 420 + 123 = 2223.
            const size_t cell = static_cast<size_t>(y / kDotsPerMm) * columns + x / kDotsPerMm;
            // The limit is 250 and not the 128 of Ink, so that faint, smoothed lines count in both
            // pictures.
            pdfInk[cell] |= fromPdf.At(x, y)[0] < 250;
            const QRgb c = image.pixel(x, y);
            svgInk[cell] |= qRed(c) < 250 || qGreen(c) < 250 || qBlue(c) < 250;
        }
    }
    // Looks at the cell and its up to eight neighbours, cut off at the page's edges.
    const auto inkBeside = [&](const std::vector<char>& ink, int cx, int cy) {
        for (int y = std::max(0, cy - 1); y <= std::min(rows - 1, cy + 1); ++y)
            for (int x = std::max(0, cx - 1); x <= std::min(columns - 1, cx + 1); ++x)
                if (ink[static_cast<size_t>(y) * columns + x])
                    return true;
        return false;
    };
    int inked = 0, unmatched = 0;
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < columns; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * columns + cx;
            inked += pdfInk[cell];
            // Checked both ways: something missing from the SVG counts as much as something it
            // shows in excess.
            unmatched += (pdfInk[cell] && !inkBeside(svgInk, cx, cy)) ||
                         (svgInk[cell] && !inkBeside(pdfInk, cx, cy));
        }
    }
    // Keeps two nearly blank pages from passing as alike.
    EXPECT_GT(inked, 5000);
    // Under half a percent may differ: with 6000 inked cells the limit is 30, so 29 pass.
    EXPECT_LT(unmatched, inked / 200) << unmatched << " of " << inked << " cells";
}

// The printer path: the same page through QPainter onto a printer that
// writes PDF.
TEST(PageExport, PrinterPageHoldsTheWallAtItsTrueScale) {
    Plan plan;
    const fs::path pdf = TempDir() / "printer.pdf";
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        // Set before the painter opens the first page, which takes its size from the printer.
        SetPageSize(printer, A3At50());
        // Declared after the printer and so destroyed before it, which ends the page. The PDF is
        // complete once this block is left.
        QPainter painter(&printer);
        std::string error;
        ASSERT_TRUE(PaintPage(plan.doc, A3At50(), printer, painter, error)) << error;
    }
    const Picture p = Rasterise(pdf, false);
    // Qt keeps page sizes in whole points: within 0.36 mm.
    EXPECT_NEAR(p.width, 420 * kDotsPerMm, 4);
    EXPECT_NEAR(p.height, 297 * kDotsPerMm, 4);
    int longest = 0;
    const int row = LongestRunRow(p, longest);
    ASSERT_GE(row, 0);
    EXPECT_NEAR(longest, 200 * kDotsPerMm, 3);
}

TEST(PageExport, BatchRefusesBadOptionsAndKeepsTheTargetOnFailure) {
    const std::string korvexcad = KVX_KORVEXCAD;
    const fs::path out = TempDir() / "kept.pdf";
    // Known contents, so that any write to the target by a refused export would show.
    Save(out, "old");
    struct Case {
        const char* name;
        std::string args;
        // The program's exit code: 2 for options it refuses, 1 for an input it can't read.
        int exit;
    } cases[] = {
        {"unknown paper", " --paper B7", 2},
        {"scale and fit", " --scale 1:50 --fit", 2},
        {"bad scale", " --scale 50", 2},
        {"bad area", " --area all", 2},
        {"missing input", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case has no faulty option, so its failure can come from the input alone.
        const std::string in = c.exit == 1 ? "/nonexistent.korvexDWG" : KVX_SAMPLE;
        const int status = std::system(
            (korvexcad + " export-pdf " + in + " '" + out.string() + "'" + c.args + " 2>/dev/null")
                .c_str());
        // std::system returns a wait status, from which WEXITSTATUS takes the program's exit code.
        EXPECT_EQ(WEXITSTATUS(status), c.exit);
        std::ifstream kept(out);
        std::stringstream text;
        text << kept.rdbuf();
        EXPECT_EQ(text.str(), "old");
    }
}

TEST(PageExport, LayoutFitsTheAreaCentredInsideTheMargin) {
    Plan plan;
    CPlotOptions o;
    o.paper = "A4";
    o.landscape = true;
    CPageLayout layout;
    std::string error;
    ASSERT_TRUE(LayOutPage(plan.doc, o, layout, error)) << error;
    // Extents 10 m wide and 7 m high: the height fills 210 - 20 mm.
    const CBox2D extents = plan.doc.GetSpatialIndex().GetBounds();
    EXPECT_NEAR(extents.Height(), 7000, 1);
    // The larger need decides: 7000 / 190 = 36.8 units per mm for the height beats 10000 / 277 =
    // 36.1 for the width.
    EXPECT_NEAR(layout.worldPerMm, extents.Height() / 190.0, 1e-9);
    // worldOrigin is the drawing position of the page's lower left corner, so the lowest point
    // lies the 10 mm margin above it.
    EXPECT_NEAR((extents.minY - layout.worldOrigin.y) / layout.worldPerMm, 10, 1e-9);
    EXPECT_NEAR((extents.minX + extents.maxX) / 2 - layout.worldOrigin.x,
                297.0 / 2 * layout.worldPerMm, 1e-6);
    // With the same valid options, what makes this one fail is the lack of anything to fit.
    CKorvexCADDoc empty;
    EXPECT_FALSE(LayOutPage(empty, o, layout, error));
    o.paper = "B5";
    EXPECT_FALSE(LayOutPage(plan.doc, o, layout, error));
    // The message has to name the refused paper.
    EXPECT_NE(error.find("B5"), std::string::npos);
}

TEST(PageExport, DefaultsPlotASheetsLimitsOnItsOwnPaperAtOneToOne) {
    struct Case {
        const char* name;
        CPoint2D limits;
        const char* paper;
        bool landscape;
        // 1 where the limits match a paper's size in millimetres; 12000 by 9000 matches none and
        // falls back to fitting on A4.
        double scale; // 0: fit
    } cases[] = {
        {"A3 landscape sheet", {420, 297}, "A3", true, 1},
        {"A1 portrait sheet", {594, 841}, "A1", false, 1},
        {"no paper's size", {12000, 9000}, "A4", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKorvexCADDoc doc;
        doc.m_settings.limitsMin = CPoint2D(0, 0);
        doc.m_settings.limitsMax = c.limits;
        const CPlotOptions o = DefaultPlotOptions(doc);
        EXPECT_EQ(o.paper, c.paper);
        EXPECT_EQ(o.landscape, c.landscape);
        EXPECT_EQ(o.scale, c.scale);
        EXPECT_EQ(o.area, PlotArea::limits);
    }
}

int main(int argc, char** argv) {
    // Nothing here needs a screen; test discovery runs without the test environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before the tests use Qt's painting, and the platform has to be chosen before it
    // is built.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    // The overload with an error code doesn't throw, so a failed clean-up can't change the tests'
    // result.
    fs::remove_all(TempDir(), ignored);
    return result;
}

// A page of many entities goes out in pieces as it is drawn, never whole: the
// pieces make the file the page makes in memory, which poppler reads.
TEST(PageExport, ALargePageIsWrittenInPieces) {
    for (PageFormat format : {PageFormat::pdf, PageFormat::svg}) {
        CKorvexCADDoc doc;
        doc.OnNewDocument();
        CEntityList lines;
        // Lays short strokes on a grid of 300 columns and 200 rows: i = 301 starts at (1, 1) and
        // ends at (1.7, 1.4). The colours run through 1 to 7.
        for (int i = 0; i < 60000; ++i)
            lines.AddTail(Line({i % 300 * 1.0, i / 300 * 1.0}, {i % 300 + 0.7, i / 300 + 0.4},
                               1 + i % 7, 0.0));
        doc.ReplaceEntities(lines);
        CPlotOptions options;
        options.paper = "A3";
        std::string pieces, error;
        std::size_t largest = 0, count = 0;
        ASSERT_TRUE(ExportPage(
            doc, options, format,
            [&](const char* data, std::size_t size) {
                // Each piece is copied at once, so nothing relies on data after the call returns.
                pieces.append(data, size);
                largest = std::max(largest, size);
                ++count;
            },
            error))
            << error;
        EXPECT_GT(count, 4u);
        if (format == PageFormat::pdf) {
            // cairo numbers its SVG's parts afresh for each file; ours stays.
            std::string whole;
            ASSERT_TRUE(ExportPage(doc, options, format, whole, error)) << error;
            // Compared inside EXPECT_TRUE, so a mismatch doesn't print both files in full as
            // EXPECT_EQ would.
            EXPECT_TRUE(pieces == whole);
            // No single piece may reach half the file, which a page sent out whole would.
            EXPECT_LT(largest * 2, whole.size());
            const fs::path pdf = TempDir() / "pieces.pdf";
            Save(pdf, pieces);
            const std::string info = Output("pdfinfo '" + pdf.string() + "'");
            EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
            // The lines fill rows of the page from side to side.
            const Picture p = Rasterise(pdf, false);
            int inked = 0;
            for (int x = 0; x < p.width; x += 7)
                inked += InkDown(p, x, 0, p.height) > 0;
            // Each seventh column is sampled, and more than half of them must hold ink: over 300
            // of 600 for a picture 4200 pixels wide.
            EXPECT_GT(inked * 2, p.width / 7);
        }
    }
}
