#include "document/KorvexCADDoc.h"
#include "persistence/DocumentFiles.h"
#include "persistence/DrawingDump.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"
#include "persistence/SafeFileWriter.h"
#include "platform/core/Archive.h"
#include "platform/core/String.h"
#include "shell/GuiMain.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] = "usage: korvexcad [FILE]\n"
                      "       korvexcad new OUT.korvexDWG\n"
                      "       korvexcad resave IN.korvexDWG OUT.korvexDWG\n"
                      "       korvexcad export-dxf IN.korvexDWG OUT.dxf\n"
                      "       korvexcad dump IN.korvexDWG\n"
                      "       korvexcad -- FILE   (a drawing whose name looks like a subcommand)\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

void Tell(const std::string& path, const CString& message) {
    std::fprintf(stderr, "korvexcad: %s: %s\n", path.c_str(), message.ToUtf8().c_str());
}

bool Read(CKorvexCADDoc& doc, const std::string& path) {
    CString message;
    if (ReadDrawingFile(doc, CString(path), &message))
        return true;
    Tell(path, message);
    return false;
}

bool Write(const std::string& path, const std::function<void(CArchive&)>& write) {
    try {
        WriteFileSafely(path, write);
        return true;
    } catch (const std::exception&) {
        Tell(path, "Failed to save document.");
        return false;
    }
}

int New(const std::string& out) {
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    return Write(out, [&](CArchive& ar) { WriteDrawing(ar, doc); }) ? kExitOk : kExitFailure;
}

int Resave(const std::string& in, const std::string& out) {
    CKorvexCADDoc doc;
    if (!Read(doc, in))
        return kExitFailure;
    return Write(out, [&](CArchive& ar) { WriteDrawing(ar, doc); }) ? kExitOk : kExitFailure;
}

int ExportDxfFile(const std::string& in, const std::string& out) {
    CKorvexCADDoc doc;
    if (!Read(doc, in))
        return kExitFailure;
    return Write(out, [&](CArchive& ar) { ExportDxf(ar, doc); }) ? kExitOk : kExitFailure;
}

int Dump(const std::string& in) {
    CKorvexCADDoc doc;
    if (!Read(doc, in))
        return kExitFailure;
    const std::string json = DumpDrawingJson(doc) + "\n";
    if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "korvexcad: could not write the dump\n");
        return kExitFailure;
    }
    return kExitOk;
}

// The window, on the drawing named or on the document list. A drawing that
// cannot be read is reported here, before any window.
int OpenWindow(int argc, char** argv, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        CKorvexCADDoc doc;
        if (!Read(doc, file))
            return kExitFailure;
    }
    return RunGui(argc, argv, files);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return OpenWindow(argc, argv, {});
    const std::string& command = args[0];
    const size_t operands = args.size() - 1;
    if (command == "--")
        return operands <= 1 ? OpenWindow(argc, argv, {args.begin() + 1, args.end()}) : Usage();
    if (command == "new")
        return operands == 1 ? New(args[1]) : Usage();
    if (command == "resave")
        return operands == 2 ? Resave(args[1], args[2]) : Usage();
    if (command == "export-dxf")
        return operands == 2 ? ExportDxfFile(args[1], args[2]) : Usage();
    if (command == "dump")
        return operands == 1 ? Dump(args[1]) : Usage();
    if (command == "-h" || command == "--help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (command.size() > 1 && command[0] == '-')
        return Usage();
    return args.size() == 1 ? OpenWindow(argc, argv, args) : Usage();
}
