#include "app/FittedView.h"
#include "app/ImageViewHost.h"
#include "app/PictureFormats.h"
#include "app/QtMessages.h"
#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/MappedFile.h"
#include "core/OsPath.h"
#include "core/String.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DocumentFiles.h"
#include "persistence/DrawingDump.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"
#include "persistence/DxfReader.h"
#include "persistence/SafeFileWriter.h"
#include "qt/ImageDC.h"
#include "qt/PageExport.h"
#include "shell/GuiMain.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
// Wrong arguments, which are found before a drawing is read or a file written.
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: korvexcad [FILE]\n"
    "       korvexcad new [--force] OUT.korvexDWG\n"
    "       korvexcad resave IN.korvexDWG OUT.korvexDWG\n"
    "       korvexcad export-dxf IN.korvexDWG OUT.dxf\n"
    "       korvexcad import-dxf IN.dxf OUT.korvexDWG\n"
    "       korvexcad dump IN.korvexDWG\n"
    "       korvexcad render IN.korvexDWG OUT.png [--size WxH] [--view]\n"
    "                (OUT.jpg, OUT.jpeg or OUT.bmp for a picture of that type)\n"
    "                (the sheet and what is drawn past it centred, by default 1600\n"
    "                 pixels on its long side;\n"
    "                 --view: the saved view as the window shows it, 480x640)\n"
    "       korvexcad export-pdf IN.korvexDWG OUT.pdf [--paper A3] [--landscape]\n"
    "                [--scale 1:50 | --fit] [--area limits|extents|view] [--mono]\n"
    "       korvexcad export-svg IN.korvexDWG OUT.svg (the same options)\n"
    "                (by default A4 portrait, --fit, --area extents)\n"
    "                (every subcommand reads a DXF file as its input too)\n"
    "       korvexcad -- FILE   (a drawing whose name looks like a subcommand)\n"
    "       korvexcad --version\n";

// What was wrong, then how it is used.
int UsageError(const std::string& what) {
    std::fprintf(stderr, "korvexcad: %s\n", what.c_str());
    std::fputs(kUsage, stderr);
    // Returned so that a caller can report and leave in one statement.
    return kExitUsage;
}

void Tell(const std::string& path, const CString& message) {
    std::fprintf(stderr, "korvexcad: %s: %s\n", path.c_str(), message.ToUtf8().c_str());
}

// What a DXF import left out goes to stderr unless quiet.
bool Read(CKorvexCADDoc& doc, const std::string& path, bool quiet = false) {
    CString message, reason, notice;
    if (ReadDrawingFile(doc, PathFromOs(path), &message, &reason, &notice)) {
        // A notice comes with a successful read, so it does not change the result.
        if (!quiet && !notice.IsEmpty())
            Tell(path, notice);
        return true;
    }
    // The system's reason beside ours, as for a save.
    if (!reason.IsEmpty())
        message += CString(" (") + reason + CString(")");
    Tell(path, message);
    return false;
}

// Turns a failed save into a message and false, so callers need only choose the exit status.
bool Write(const std::string& path, const std::function<void(CArchive&)>& write) {
    try {
        WriteFileSafely(path, write);
        return true;
    } catch (const CFileException& e) {
        // The system's reason beside ours: "Permission denied", "No space left".
        std::string text = "Failed to save document.";
        // Zero means that no system error was recorded, and the message then stands without a
        // reason.
        if (e.m_osError)
            text += std::string(" (") + std::strerror(e.m_osError) + ")";
        Tell(path, CString(text));
        return false;
    } catch (const std::exception&) {
        // Other standard exceptions carry no system reason to add. A std::bad_alloc thrown during
        // the write also ends here, and so is told as a failed save.
        Tell(path, "Failed to save document.");
        return false;
    }
}

// A conversion must not put its output in place of its own input: the
// drawing would be gone. Links and other names of the same file count too.
bool IsTheInput(const std::string& in, const std::string& out) {
    struct stat a {
    }, b{};
    // stat follows links, so a link to the input is seen as the input. When either name cannot be
    // examined, as with an output that does not exist yet, the two count as different.
    if (stat(in.c_str(), &a) != 0 || stat(out.c_str(), &b) != 0)
        return false;
    // An inode number is unique only on its own device, so both must match.
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino)
        return false;
    // The message is given here; callers only return failure.
    Tell(out, "The output is the input drawing; it is left as it is.");
    return true;
}

// A file, a folder or even a dangling link under the name.
bool Exists(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself. With stat a dangling link would fail, and the name would
    // seem free.
    return lstat(path.c_str(), &st) == 0;
}

// An existing file is a drawing someone may want: replaced only on request.
int New(const std::string& out, bool force) {
    if (!force && Exists(out)) {
        std::fprintf(stderr, "korvexcad: %s: the file exists; give --force to overwrite it\n",
                     out.c_str());
        return kExitFailure;
    }
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    return Write(out, [&](CArchive& ar) { WriteDrawing(ar, doc); }) ? kExitOk : kExitFailure;
}

int Resave(const std::string& in, const std::string& out) {
    CKorvexCADDoc doc;
    // There is no IsTheInput test here, so a drawing can be resaved onto itself; reading has ended
    // before Write starts.
    if (!Read(doc, in))
        return kExitFailure;
    return Write(out, [&](CArchive& ar) { WriteDrawing(ar, doc); }) ? kExitOk : kExitFailure;
}

int ImportDxfFile(const std::string& in, const std::string& out) {
    if (IsTheInput(in, out))
        return kExitFailure;
    // A file that cannot be read says why, as for the other subcommands.
    try {
        const CMappedFile file(in);
        if (!LooksLikeDxf(file.Bytes())) {
            Tell(in, "Not a DXF file.");
            return kExitFailure;
        }
    } catch (const CFileException& e) {
        std::string text = "Failed to open document.";
        if (e.m_osError)
            text += std::string(" (") + std::strerror(e.m_osError) + ")";
        Tell(in, CString(text));
        return kExitFailure;
    }
    // Left for the process's end to take back: a large drawing's entities
    // taken apart one by one cost a tenth of the whole import.
    static CKorvexCADDoc* const doc = new CKorvexCADDoc;
    if (!Read(*doc, in))
        return kExitFailure;
    return Write(out, [&](CArchive& ar) { WriteDrawing(ar, *doc); }) ? kExitOk : kExitFailure;
}

int ExportDxfFile(const std::string& in, const std::string& out) {
    if (IsTheInput(in, out))
        return kExitFailure;
    CKorvexCADDoc doc;
    if (!Read(doc, in))
        return kExitFailure;
    // Set inside the callback while the file is written, and looked at only after Write has
    // succeeded.
    int leftOut = 0;
    if (!Write(out, [&](CArchive& ar) { leftOut = ExportDxf(ar, doc); }))
        return kExitFailure;
    // Entities left out are reported, but the file has been written and the status stays 0.
    if (leftOut > 0)
        std::fprintf(stderr,
                     "korvexcad: %s: %d entities with values that are not numbers were left out\n",
                     in.c_str(), leftOut);
    return kExitOk;
}

int Dump(const std::string& in) {
    CKorvexCADDoc doc;
    if (!Read(doc, in))
        return kExitFailure;
    // Written as it is made: the text of a large drawing is never whole in memory.
    bool written = true;
    const auto put = [&written](std::string_view piece) {
        // After the first short write the flag stays false, and the remaining pieces are skipped
        // without another attempt.
        written = written && std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
    };
    WriteDrawingJson(doc, put);
    put("\n");
    // fwrite may only have filled the stream's buffer, so a full disk can show as late as the
    // flush.
    if (!written || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "korvexcad: could not write the dump\n");
        return kExitFailure;
    }
    return kExitOk;
}

// The largest image side render makes: a bigger one is a mistyped size, not
// a picture anyone wants.
constexpr int kMaxRenderSide = 8192;

// "WxH", both whole numbers from 1 to the largest side.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto number = [](const char* first, const char* last, int& value) {
        // from_chars takes no leading space or plus sign and reports a number too large for an
        // int. Requiring it to stop at the end refuses "48.5" and "640px", and the range test
        // refuses 0 and negative numbers.
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last && first != last && value >= 1 &&
               value <= kMaxRenderSide;
    };
    const char* s = text.data();
    // In "480x640" the x is at 3, so the numbers are characters 0 to 2 and 4 to 6. "480x" fails on
    // its empty second part, and "480x640x2" because the second number stops at an x. The width
    // may already be stored when the height fails, so the results count only on true.
    return number(s, s + x, width) && number(s + x + 1, s + text.size(), height);
}

// new [--force] OUT, the option before or after the name.
int NewCommand(const std::vector<std::string>& args) {
    std::vector<std::string> names;
    bool force = false;
    // args[0] is the subcommand itself, so the operands start at 1.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] != "--force")
            names.push_back(args[i]);
        else if (force)
            return UsageError("--force given twice");
        else
            force = true;
    }
    return names.size() == 1 ? New(names[0], force) : UsageError("new takes one file name");
}

struct RenderOptions {
    bool sized = false;
    int width = 0, height = 0;
    bool savedView = false;
};

// The image side render gives the working area's long side.
constexpr int kRenderLongSide = 1600;
// The saved view's image without a size: a handheld's screen.
constexpr int kViewWidth = 480, kViewHeight = 640;

// What the view paints for a client area of the size given, of the working
// area centred or from the drawing's saved view window, saved in the format
// given.
int Paint(const std::string& in, const std::string& out, const std::string& format,
          RenderOptions& o) {
    if (IsTheInput(in, out))
        return kExitFailure;
    CKorvexCADDoc doc;
    if (!Read(doc, in))
        return kExitFailure;
    const CBox2D area = WorkingArea(doc);
    if (!o.sized && o.savedView) {
        o.width = kViewWidth;
        o.height = kViewHeight;
    } else if (!o.sized) {
        FittedImageSize(area, kRenderLongSide, o.width, o.height);
    }
    if (!o.savedView)
        doc.ChangeSettings([&](CDrawingSettings& s) {
            CentreViewOn(area, o.width, o.height, s.viewOrigin, s.viewSize);
        });
    const int width = o.width, height = o.height;

    CImageViewHost host(width, height);
    if (!host.IsValid())
        throw std::bad_alloc();
    CImageDCFactory factory;
    CKorvexCADView view;
    doc.AddView(&view);
    view.SetHost(&host);
    view.SetDCFactory(&factory);
    view.OnDraw(host.ScreenDC());

    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    // Thin lines on black blur at JPEG's usual quality. A PNG of a large
    // drawing spent most of its time in zlib's default level: Qt's quality 70
    // is zlib's level 2, a fifth larger at less than half the time.
    const int quality = format == "jpeg" ? 95 : format == "png" ? 70 : -1;
    if (!BitmapImage(host.Screen()).save(&buffer, format.c_str(), quality)) {
        Tell(out, "Failed to save document.");
        return kExitFailure;
    }
    return Write(out, [&](CArchive& ar) { ar.Write(picture.constData(), picture.size()); })
               ? kExitOk
               : kExitFailure;
}

int Render(const std::string& in, const std::string& out, RenderOptions& options) {
    // The view writes a line of text while it renders, and text needs the
    // window system's fonts: the offscreen platform, whatever the environment
    // names, so that no display is ever touched. The image writers are Qt's
    // plugins too.
    static char name[] = "korvexcad", platformFlag[] = "-platform", platform[] = "offscreen";
    static char* qtArgv[] = {name, platformFlag, platform, nullptr};
    static int qtArgc = 3;
    std::unique_ptr<QGuiApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QGuiApplication>(qtArgc, qtArgv);

    const std::string format = PictureFormatOf(out);
    if (format.empty())
        return UsageError(out + ": not a picture type render writes; end the name in " +
                          PictureExtensions());
    try {
        return Paint(in, out, format, options);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "korvexcad: no memory for a %dx%d image\n", options.width,
                     options.height);
        return kExitFailure;
    }
}

// render IN OUT [--size WxH] [--view], the options before or after the names.
int RenderCommand(const std::vector<std::string>& args) {
    std::vector<std::string> names;
    RenderOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--view") {
            if (options.savedView)
                return UsageError("--view given twice");
            options.savedView = true;
            continue;
        }
        if (args[i] != "--size") {
            names.push_back(args[i]);
            continue;
        }
        if (options.sized)
            return UsageError("--size given twice");
        if (++i == args.size())
            return UsageError("--size needs WxH after it");
        if (!ParseSize(args[i], options.width, options.height))
            return UsageError("bad size \"" + args[i] + "\": expected WxH, 1 to " +
                              std::to_string(kMaxRenderSide) + " pixels each");
        options.sized = true;
    }
    return names.size() == 2 ? Render(names[0], names[1], options)
                             : UsageError("render takes two file names");
}

// "1:N" with N a number above 0.
bool ParseScale(const std::string& text, double& n) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (text.rfind("1:", 0) != 0)
        return false;
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, n);
    // "1:50" gives 50 and "1:2.5" gives 2.5. from_chars also reads "inf" and "nan": the comparison
    // with 0 refuses nan, and isfinite refuses infinity.
    return error == std::errc() && end == last && n > 0 && std::isfinite(n);
}

int ExportPageFile(const std::string& in, const std::string& out, const CPlotOptions& options,
                   PageFormat format) {
    if (IsTheInput(in, out))
        return kExitFailure;
    CKorvexCADDoc doc;
    if (!Read(doc, in))
        return kExitFailure;
    // Written as it is drawn: the page of a large drawing is never whole in
    // memory. A page that cannot be made leaves no file.
    struct PageFailed {};
    std::string error;
    try {
        return Write(out,
                     [&](CArchive& ar) {
                         const auto put = [&ar](const char* data, std::size_t size) {
                             ar.Write(data, size);
                         };
                         if (!ExportPage(doc, options, format, put, error))
                             throw PageFailed{};
                     })
                   ? kExitOk
                   : kExitFailure;
    } catch (const PageFailed&) {
        std::fprintf(stderr, "korvexcad: %s: %s\n", in.c_str(), error.c_str());
        return kExitFailure;
    }
}

// export-pdf and export-svg: IN OUT and the page's options in any order.
int ExportPageCommand(const std::vector<std::string>& args, PageFormat format) {
    std::vector<std::string> names;
    CPlotOptions options;
    bool scaled = false, fitted = false;
    std::vector<std::string> seen;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only two leading dashes make an option; "-" and "-plan.pdf" are taken as file names.
        if (a.size() < 2 || a[0] != '-' || a[1] != '-') {
            names.push_back(a);
            continue;
        }
        // Values never reach this test, since each is consumed together with its option; only
        // repeated options are caught.
        if (std::find(seen.begin(), seen.end(), a) != seen.end())
            return UsageError(a + " given twice");
        seen.push_back(a);
        const bool takesValue = a == "--paper" || a == "--scale" || a == "--area";
        // The index moves on to the value while a still refers to the option, so the tests below
        // compare a and read args[i].
        if (takesValue && ++i == args.size())
            return UsageError(a + " needs a value after it");
        if (a == "--paper") {
            // The width and height only serve to check the name; the options keep the name itself.
            double w, h;
            if (!PaperSize(args[i], w, h))
                return UsageError("unknown paper \"" + args[i] +
                                  "\": A4, A3, A2, A1, A0 or Letter");
            options.paper = args[i];
        } else if (a == "--scale") {
            if (!ParseScale(args[i], options.scale))
                return UsageError("bad scale \"" + args[i] + "\": expected 1:N");
            scaled = true;
        } else if (a == "--area") {
            if (args[i] == "limits")
                options.area = PlotArea::limits;
            else if (args[i] == "extents")
                options.area = PlotArea::extents;
            else if (args[i] == "view")
                options.area = PlotArea::view;
            else
                return UsageError("bad area \"" + args[i] + "\": limits, extents or view");
        } else if (a == "--fit") {
            // Changes nothing in the options, as fitting is the default; it is noted only for the
            // conflict test after the loop.
            fitted = true;
        } else if (a == "--landscape") {
            options.landscape = true;
        } else if (a == "--mono") {
            options.monochrome = true;
        } else {
            return UsageError("unknown option \"" + a + "\"");
        }
    }
    // Tested after the loop, so the order in which the two were given does not matter.
    if (scaled && fitted)
        return UsageError("--scale and --fit exclude each other");
    // args[0] is the subcommand's name, which makes the message right for both PDF and SVG.
    if (names.size() != 2)
        return UsageError(args[0] + " takes two file names");
    return ExportPageFile(names[0], names[1], options, format);
}

// The window, on the drawing named or on the document list. A drawing that
// cannot be read is the window's to report, in a box over the document list:
// started from a launcher, nobody reads stderr. Without a window it is
// reported here.
int OpenWindow(int argc, char** argv, const std::vector<std::string>& files) {
    if (!HasDisplay()) {
        // The status is failure either way; reading the file only decides the message, so that a
        // bad drawing is named before the missing display is.
        for (const std::string& file : files) {
            CKorvexCADDoc doc;
            if (!Read(doc, file))
                return kExitFailure;
        }
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return kExitFailure;
    }
    // Qt's default handler replaces the batch one. This must come before the guard, which
    // remembers the handler it finds and puts it back once the platform is up; done afterwards, it
    // would remove the guard.
    qInstallMessageHandler(nullptr);
    GuardWindowStart();
    return RunGui(argc, argv, files);
}

} // namespace

int main(int argc, char** argv) {
    DropQtMessages(); // the window takes Qt's messages back
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return OpenWindow(argc, argv, {});
    const std::string& command = args[0];
    // Counts what follows the subcommand. The list is not empty here, so the subtraction cannot
    // wrap around.
    const size_t operands = args.size() - 1;
    // "-- new" opens a drawing called new, and "--" alone opens the window with no drawing named.
    if (command == "--")
        return operands <= 1 ? OpenWindow(argc, argv, {args.begin() + 1, args.end()})
                             : UsageError("the window opens one drawing at a time");
    if (command == "new")
        return NewCommand(args);
    if (command == "resave")
        return operands == 2 ? Resave(args[1], args[2]) : UsageError("resave takes two file names");
    if (command == "export-dxf")
        return operands == 2 ? ExportDxfFile(args[1], args[2])
                             : UsageError("export-dxf takes two file names");
    if (command == "import-dxf")
        return operands == 2 ? ImportDxfFile(args[1], args[2])
                             : UsageError("import-dxf takes two file names");
    if (command == "dump")
        return operands == 1 ? Dump(args[1]) : UsageError("dump takes one file name");
    if (command == "render")
        return RenderCommand(args);
    if (command == "export-pdf")
        return ExportPageCommand(args, PageFormat::pdf);
    if (command == "export-svg")
        return ExportPageCommand(args, PageFormat::svg);
    if (command == "-h" || command == "--help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (command == "--version") {
        if (operands != 0)
            return UsageError("--version takes nothing after it");
        std::printf("korvexcad %s\n", KVX_VERSION);
        return kExitOk;
    }
    // A lone "-" is not an option and goes on to be opened as a file name.
    if (command.size() > 1 && command[0] == '-')
        return UsageError("unknown option \"" + command + "\"");
    // A single word that matched nothing above is a drawing to open; with more words after it, it
    // is taken for a mistyped subcommand.
    return args.size() == 1 ? OpenWindow(argc, argv, args)
                            : UsageError("unknown subcommand \"" + command + "\"");
}
