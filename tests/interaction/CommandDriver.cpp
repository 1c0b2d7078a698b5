/*
 * Plays random but repeatable command sequences against a document, view and frame, and reports
 * where the results contradict each other. A Pick function supplies the choices; Run turns them
 * into a script of pen, key, command and dialog input and then lets the message pump play it.
 * Between actions, when no command or dialog is open, World compares the drawing's bytes with
 * those seen before at the same undo position, and the spatial index with plain scans. At the end
 * the history is undone and redone in full, twice. Differences are returned as text and not
 * asserted.
 */
#include "CommandDriver.h"
#include "MemoryClipboard.h"
#include "NestedBlocks.h"

#include "commands/ClipboardCommands.h"
#include "commands/ClipboardService.h"
#include "commands/CommandNeeds.h"
#include "commands/CommandRegistry.h"
#include "commands/DrawCommands.h"
#include "commands/EditCommands.h"
#include "commands/ModifyCommands.h"
#include "commands/PolylineOptionsDlg.h"
#include "commands/TextInsertCommands.h"
#include "commands/UndoCommands.h"
#include "dialogs/BlockInsertDlg.h"
#include "dialogs/LayerDlg.h"
#include "dialogs/PropertySheet.h"
#include "dialogs/TextEntryDlg.h"
#include "display/CoordEntryDlg.h"
#include "display/InputState.h"
#include "display/KorvexCADView.h"
#include "display/Snapping.h"
#include "display/ViewMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/text/TextEntity.h"
#include "msg/FrameWnd.h"
#include "msg/MessagePump.h"
#include "msg/MessageQueue.h"
#include "msg/ModalUserMessages.h"
#include "msg/ScriptedMessageSource.h"
#include "persistence/ClipboardDrawing.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"
#include "unit/display/support/ViewFakes.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <random>

namespace {

using kvxtest::Bytes;
using kvxtest::DrawingBytes;

// The view window maps this command to World::body, so code of the driver runs as a command of the
// frame, between BeginRun and EndRun, and its changes form an undo step.
constexpr UINT kDriverBody = 40002;

// Pen events a command posts to the host are also sent on to the view window as mouse messages, so
// they come back through the message queue like real input. Anything but a pen down goes out as a
// move with the left button held. Until wnd is set, the base class alone handles them.
class CDriverHost : public CFakeHost {
public:
    CDriverHost() : CFakeHost(103, 103) {}
    void PostPenEvent(PenEvent e, POINT at) override {
        CFakeHost::PostPenEvent(e, at);
        if (wnd)
            wnd->PostMessage(e == PenEvent::down ? WM_LBUTTONDOWN : WM_MOUSEMOVE, MK_LBUTTON,
                             MakePointLParam(at.x, at.y));
    }
    CMsgWnd* wnd = nullptr;
};

// Chosen by index, so the order matters to stored inputs: an entry added or moved makes the same
// bytes start other commands.
const UINT kCommands[] = {
    ID_DRAW_LINE,
    ID_DRAW_SOLID,
    ID_DRAW_CIRCLE_RADIUS,
    ID_DRAW_CIRCLE_3POINTS,
    ID_DRAW_ARC_CENTER,
    ID_DRAW_ARC_3POINTS,
    ID_DRAW_ELLIPSE_CENTER,
    ID_DRAW_POLYLINE,
    ID_DRAW_FREE_LINE,
    ID_DRAW_TEXT,
    ID_DRAW_INSERT,
    ID_MODIFY_MOVE,
    ID_MODIFY_COPY,
    ID_MODIFY_ROTATE,
    ID_MODIFY_SCALE,
    ID_MODIFY_ERASE,
    ID_MODIFY_TO_FRONT,
    ID_MODIFY_TO_BACK,
    ID_MODIFY_MATCH,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    ID_ZOOM_ALL,
    ID_ZOOM_WINDOW,
    // Mirror, Offset, Trim, Extend and Stretch.
    ID_MODIFY_MIRROR,
    ID_MODIFY_OFFSET,
    ID_MODIFY_TRIM,
    ID_MODIFY_EXTEND,
    ID_MODIFY_STRETCH,
};

// Texts for number fields, from ordinary values to ones a parser or later arithmetic may stumble
// on: 1e999 is beyond the range of a double, 1e-320 is below its smallest normal value, and others
// are no single number at all.
const char16_t* const kOddNumbers[] = {
    u"0",   u"1",      u"-1",    u"2.5", u"45",    u"1e308",   u"-1e308", u"inf",
    u"nan", u"1e-320", u"1e12",  u"-0",  u"90",    u"1e999",   u"x",      u"3, 4",
    u"1e6", u"-7.5",   u"0.001", u"360", u"-1e12", u"5.8e307", u" 8 ",    u"",
};

} // namespace

// Holds the program's parts and the checks on them. The message queue, the pump and the user
// messages are shared by more than one World, and the constructor points them at its own members,
// so one World must be gone before the next is made on the same thread.
struct CCommandDriver::World {
    World() {
        // Messages left by earlier code would otherwise be played into this World's windows.
        ThreadMessageQueue().Clear();
        ThreadMessageQueue().SetSource(&script);
        ThreadMessagePump().Reset();
        doc.OnNewDocument();
        doc.AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
        host.wnd = &viewWnd;
        MapViewMessages(
            viewWnd, view, [] {}, [] {});
        viewWnd.MapCommand(kDriverBody, [this] {
            if (body)
                body();
        });
        frame.SetActiveView(&viewWnd, nullptr);
        frame.SetReplacementList(ReplacingCommands(), ID_PROMPT_CANCEL);
        frame.SetPrecondition([this](UINT id) { return CommandNeedsMet(id, &doc); });
        ThreadMessagePump().SetMainWnd(&frame);
        RegisterDrawCommands(registry, view);
        RegisterModifyCommands(registry, view);
        RegisterEditCommands(registry, view, editOptions);
        RegisterClipboardCommands(registry, view, clipboard);
        CTextInsertDialogs dialogs;
        dialogs.makeTextEntry = [](CTextStyleTable& styles, CTextStyle* current) {
            return std::make_unique<CTextEntryDlg>(styles, current);
        };
        dialogs.makeBlockInsert = [](const CBlockTable& blocks) {
            return std::make_unique<CBlockInsertDlg>(blocks);
        };
        RegisterTextInsertCommands(registry, view, std::move(dialogs));
        RegisterUndoCommands(registry, view);
        frame.SetCommands(&registry);
        SetUserMessages(&boxes);
        // The options are a single instance that outlives the World. Without this reset, widths
        // and mode from an earlier run would leak into this one and the same choices would give
        // another drawing.
        CPolylineOptionsDlg& options = CPolylineOptionsDlg::Instance();
        options.startWidth = options.endWidth = 0.0;
        options.mode = CPolylineOptionsDlg::kLine;
        options.closeRequest = false;
        frame.SetRunBracket([this] { BeginRun(); }, [this] { EndRun(); });
        // The history must not drop old steps to save memory: positions are counted from the first
        // step, and Run expects undoing to reach the first drawing.
        doc.GetHistory().SetMemoryLimit(std::numeric_limits<std::size_t>::max());
        MakeDrawing();
        sheet = std::make_unique<CPropertySheet>(view);
    }
    // Takes the shared queue, pump and message boxes off the members before these are destroyed.
    // The view leaves the document while both still exist.
    ~World() {
        ThreadMessageQueue().Clear();
        ThreadMessageQueue().SetSource(nullptr);
        ThreadMessagePump().SetMainWnd(nullptr);
        ThreadMessagePump().SetPreTranslate(nullptr);
        ThreadMessagePump().Reset();
        SetUserMessages(nullptr);
        doc.RemoveView(&view);
    }

    // Layers with entities in blocks, nested references, a wide polyline and
    // a styled text, on the sheet the view shows at one unit a pixel.
    void MakeDrawing() {
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(100, 100);
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(100, 100);
        // With the snaps off, the sequence starts with points taken where the pen is put.
        s.snapOn = s.objectSnapOn = s.intersectionSnapOn = false;
        auto* walls = new CLayer("WALLS", 0, LinetypeContinuous(), 1, 0.35);
        doc.m_layers.SetAt(walls->name, walls);
        auto* doors = new CLayer("DOORS", 0, LinetypeContinuous(), 4, -3.0);
        doc.m_layers.SetAt(doors->name, doors);
        CTextStyle* notes = DefineNotesAndNestedBlocks(doc, walls);
        auto* line = new CLineEntity(s, 10, 10, 30, 10);
        line->layer = walls;
        doc.AppendEntity(line);
        auto* door = new CLineEntity(s, 60, 80, 90, 80);
        door->layer = doors;
        doc.AppendEntity(door);
        auto* poly = new CPolylineEntity(s);
        auto* segment = new CPolylineSegment(s, CPoint2D(60, 30), CPoint2D(90, 30));
        segment->startWidth = 1.0;
        segment->endWidth = 2.5;
        poly->AppendSegment(segment);
        doc.AppendEntity(poly);
        doc.AppendEntity(new CInsertEntity(s, "OUTER", CPoint2D(40, 60), 2, 2, 0));
        // The found block is dereferenced, so DefineNotesAndNestedBlocks above must have defined
        // OUTER. The call comes after the insert is appended, so that the new reference is among
        // those it goes through.
        doc.RedefineBlockReferences(*doc.m_blocks.FindBlock("OUTER"));
        auto* text = new CTextEntity(CPoint2D(10, 40), 3, 0, 1, 0, CString("Hall"), s);
        text->style = notes;
        doc.AppendEntity(text);
        // The finished drawing becomes undo position 0: no undo can take the setup apart, and the
        // document counts as unmodified.
        doc.GetHistory().Clear();
        doc.SetModifiedFlag(FALSE);
    }

    // A new step made from a position drops what was known beyond it.
    void BeginRun() {
        undoAtBegin = doc.GetHistory().UndoCount();
        doc.GetHistory().BeginStep();
    }
    // Forgets drawings that can no longer be reached. Say positions 0 to 5 are known and the user
    // has undone back to 2: a new step makes the count 3, and known is cut to its first three
    // entries, so position 3 is recorded afresh. Undo and redo are left out because redo also
    // raises the count while making nothing new. A command that changed nothing leaves the count,
    // and the redo steps stay valid.
    void EndRun() {
        doc.GetHistory().EndStep();
        const UINT id = frame.runningCommandId;
        if (id != ID_EDIT_UNDO && id != ID_EDIT_REDO &&
            doc.GetHistory().UndoCount() > undoAtBegin &&
            known.size() > static_cast<std::size_t>(undoAtBegin + 1))
            known.resize(static_cast<std::size_t>(undoAtBegin + 1));
    }

    // Keeps the first 20 findings, as one early fault can repeat at each later check. The trace
    // prints them all.
    void Find(const std::string& what) {
        if (std::getenv("KVX_DRIVER_TRACE"))
            std::fprintf(stderr, "finding: %s\n", what.c_str());
        if (findings.size() < 20)
            findings.push_back(what);
    }

    // Mixes four kinds of point: a corner of an entity's snap box, whole units, tenths, and a
    // coarse grid of 25 units on which points often coincide. An empty drawing or a box that is
    // not finite falls through to whole units, so a point on the sheet comes back in that case.
    CPoint2D SomePoint(const CCommandDriver::Pick& pick) {
        const CEntityList& list = doc.GetEntities();
        switch (pick(4)) {
        case 0:
            if (!list.IsEmpty()) {
                // Near an entity: where its snap box has corners.
                CEntity* e = list.GetAt(list.FindIndex(
                    static_cast<int>(pick(static_cast<std::uint32_t>(list.GetCount())))));
                const CBox2D b = e->GetSnapExtents();
                if (b.IsFinite())
                    return pick(2) ? CPoint2D(b.minX, b.minY) : CPoint2D(b.maxX, b.maxY);
            }
            [[fallthrough]];
        case 1:
            return CPoint2D(pick(101), pick(101));
        case 2:
            return CPoint2D(pick(1001) / 10.0, pick(1001) / 10.0);
        default:
            return CPoint2D(pick(5) * 25.0, pick(5) * 25.0);
        }
    }

    // The index's answers against the scans', at a few points.
    void CheckIndex(const CCommandDriver::Pick& pick) {
        const CEntityList& list = doc.GetEntities();
        const CSpatialIndex& index = doc.GetSpatialIndex();
        for (int i = 0; i < 3; ++i) {
            const CPoint2D at = SomePoint(pick);
            // The snap functions take the point and move it to what they found, so index and scan
            // each get their own copy.
            CPoint2D a = at, b = at;
            const double da = NearestObjectSnap(index, list, a);
            const double db = NearestObjectSnapByScan(list, b);
            // Compared exactly, without a tolerance: both ways must reach the same point and
            // distance. A NaN distance equals nothing, itself included, so it is reported too.
            if (!(da == db && a == b)) {
                const CBox2D bounds = index.GetBounds();
                Find("object snap at " + Format(at) + ": index " + Format(a) + " scan " +
                     Format(b) + " (" + std::to_string(index.GetCount()) + " of " +
                     std::to_string(list.GetCount()) + " indexed, bounds " +
                     Format(CPoint2D(bounds.minX, bounds.minY)) + " " +
                     Format(CPoint2D(bounds.maxX, bounds.maxY)) + ")");
            }
            // Above 200 entities the intersections are not compared; object snaps and picks still
            // are.
            if (list.GetCount() <= 200) {
                // Both copies were moved by the object snap above and must start from the same
                // point again.
                a = b = at;
                const double ia = NearestIntersection(index, list, a);
                const double ib = NearestIntersectionByScan(list, b);
                if (!(ia == ib && a == b))
                    Find("intersection at " + Format(at) + ": index " + Format(a) + " scan " +
                         Format(b));
            }
            CPoint2D qa = at, qb = at;
            CEntity* pa = doc.PickEntity(at, qa, 5);
            CEntity* pb = doc.PickEntityByScan(at, qb, 5);
            if (pa != pb || !(qa == qb))
                Find("pick at " + Format(at) + " differs");
        }
    }

    // The file as it stands, but for the saved view window, which zoom and
    // scroll change with no step and which undo leaves where the user has it,
    // and with every style's font read: a style's spacing becomes its font's
    // when a text of it is first drawn, a paint the history does not record.
    Bytes StateBytes() {
        for (auto it = doc.m_textStyles.begin(); it != doc.m_textStyles.end(); ++it)
            it.value()->LoadFont();
        // The window is written straight into the settings and put back after the bytes are taken,
        // so no undo step arises and the view stays where it was.
        CDrawingSettings& s = doc.m_settings;
        const CPoint2D origin = s.viewOrigin, size = s.viewSize;
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(100, 100);
        Bytes bytes = DrawingBytes(doc);
        s.viewOrigin = origin;
        s.viewSize = size;
        return bytes;
    }

    // The drawing at a history position is what it was before there.
    void CheckPosition() {
        const std::size_t at = static_cast<std::size_t>(doc.GetHistory().UndoCount());
        Bytes now = StateBytes();
        if (known.size() <= at)
            known.resize(at + 1);
        if (!known[at])
            known[at] = std::move(now);
        else if (!(*known[at] == now))
            Find("position " + std::to_string(at) + " holds another drawing");
    }

    // While a command runs or a dialog is open, the undo step may still be open and the drawing
    // between two positions, so nothing is compared and no choice is used up.
    void CheckWhenIdle(const CCommandDriver::Pick& pick) {
        if (frame.runningCommandId != 0 || CDialog::ActiveDialog())
            return;
        CheckPosition();
        CheckIndex(pick);
    }

    // Seventeen significant digits tell any two different doubles apart, so a finding does not
    // show equal numbers for unequal points. Two numbers of at most 24 characters and the
    // punctuation make 52, within the 64 of the buffer.
    static std::string Format(const CPoint2D& p) {
        char text[64];
        std::snprintf(text, sizeof text, "(%.17g, %.17g)", p.x, p.y);
        return text;
    }

    // Members are destroyed from last to first: the property sheet goes before the view it
    // observes, and the document outlives them all.
    CKorvexCADDoc doc;
    CDriverHost host;
    CFakeDCFactory factory;
    CKorvexCADView view;
    CMsgWnd viewWnd;
    CFrameWnd frame;
    CCommandRegistry registry;
    CModalUserMessages boxes;
    CMemoryClipboard clipboard;
    CEditOptions editOptions;
    CScriptedMessageSource script;
    std::function<void()> body;
    // Indexed by undo count. An empty entry is a position passed without a check.
    std::vector<std::optional<Bytes>> known;
    int undoAtBegin = 0;
    std::vector<std::string> findings;
    // Made once the view has the drawing, which it observes.
    std::unique_ptr<CPropertySheet> sheet;
};

CCommandDriver::CCommandDriver() : m_world(std::make_unique<World>()) {}

// Defined here, where World is complete, since unique_ptr needs the full type to delete it.
CCommandDriver::~CCommandDriver() = default;

// Copies of the returned function share one generator, so they continue a single sequence. The
// same seed repeats a run with the same standard library; the distribution's results may differ in
// another.
CCommandDriver::Pick CCommandDriver::Seeded(std::uint32_t seed) {
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng](std::uint32_t n) {
        // For n of 0 the upper bound n - 1 would wrap to the largest unsigned value, so 0 is
        // answered directly.
        return n ? std::uniform_int_distribution<std::uint32_t>(0, n - 1)(*rng) : 0;
    };
}

// The bytes are not copied, so data must outlive the returned function. Its copies share the
// reading position.
CCommandDriver::Pick CCommandDriver::FromBytes(const std::uint8_t* data, std::size_t size) {
    auto at = std::make_shared<std::size_t>(0);
    return [data, size, at](std::uint32_t n) -> std::uint32_t {
        std::uint32_t v = 0;
        // Takes two bytes, high one first: 01 2C is 300, and with n of 21 the choice is 300 % 21 =
        // 6. A last single byte counts alone, and once the bytes are used up each choice is 0. No
        // value exceeds 65535, even where n is larger.
        for (int i = 0; i < 2 && *at < size; ++i)
            v = v << 8 | data[(*at)++];
        return n ? v % n : 0;
    };
}

// An empty input still gets one action, 60 bytes give 11, and from 714 bytes on it is 120.
int CCommandDriver::ActionsFor(std::size_t size) {
    // About a choice of two bytes per action, at most a long sequence.
    return static_cast<int>(std::min<std::size_t>(120, size / 6 + 1));
}

std::vector<std::string> CCommandDriver::Run(const Pick& pick, int actions) {
    World& w = *m_world;
    CScriptedMessageSource& script = w.script;
    // Sheet units to pixels of the view, with y turned upward: (50, 50) is pixel (51, 51).
    // Fractions are cut off, so (12.3, 40.7) becomes (13, 61).
    auto screen = [](const CPoint2D& p) {
        return POINT{static_cast<int>(p.x) + 1, 101 - static_cast<int>(p.y)};
    };
    // Taken before anything is scripted. It is entry 0 of known, which fits the undo count of 0
    // that MakeDrawing leaves.
    const Bytes first = w.StateBytes();
    w.known = {first};
    // KVX_DRIVER_TRACE=1 tells each action as it is scripted, to follow a finding.
    const bool trace = std::getenv("KVX_DRIVER_TRACE") != nullptr;
    for (int i = 0; i < actions; ++i) {
        // The number of case labels sets how often an action comes: taps have four of the 21
        // values and commands three. The value 20 reaches the default, Zoom All.
        const std::uint32_t action = pick(21);
        if (trace)
            script.Call([i, action, &w] {
                std::fprintf(stderr, "action %d: %u (undo %d, redo %d, running %u)\n", i, action,
                             w.doc.GetHistory().UndoCount(), w.doc.GetHistory().RedoCount(),
                             w.frame.runningCommandId);
            });
        switch (action) {
        case 0:
        case 1:
        case 2:
            script.Command(&w.frame, kCommands[pick(std::size(kCommands))]);
            break;
        case 3:
        case 4:
        case 5:
        case 6: {
            // The pump has not run yet, so SomePoint sees the drawing as it was before the script.
            // One tap in 16 lands outside the window.
            const POINT p = pick(16) ? screen(w.SomePoint(pick)) : POINT{-10, -10};
            script.Tap(&w.viewWnd, p.x, p.y);
            break;
        }
        case 7: {
            const POINT a = screen(w.SomePoint(pick)), b = screen(w.SomePoint(pick));
            script.PenDown(&w.viewWnd, a.x, a.y);
            script.PenMove(&w.viewWnd, b.x, b.y);
            script.PenUp(&w.viewWnd, b.x, b.y);
            break;
        }
        case 8:
            script.Command(&w.frame, ID_PROMPT_DEFAULT);
            break;
        case 9:
            script.Command(&w.frame, pick(2) ? ID_PROMPT_CANCEL : ID_EDIT_UNDO);
            break;
        case 10:
            script.Key(&w.viewWnd, pick(2) ? VK_ESCAPE : VK_RETURN);
            break;
        case 11: {
            // Numbers typed into the panel, widths into its options.
            script.Command(&w.frame, ID_PROMPT_DIALOG);
            // The choices are made while scripting, whether or not a panel will be open later, so
            // the number used does not depend on what the commands do.
            const char16_t* x = kOddNumbers[pick(std::size(kOddNumbers))];
            const char16_t* y = kOddNumbers[pick(std::size(kOddNumbers))];
            const char16_t* width = kOddNumbers[pick(std::size(kOddNumbers))];
            const int mode = static_cast<int>(pick(4));
            const bool ok = pick(4) != 0;
            script.Call([x, y, width, mode, ok] {
                // Something else, or nothing, may be open when this call is played; then the
                // fields are left alone.
                auto* panel = dynamic_cast<CCoordEntryDlg*>(CDialog::ActiveDialog());
                if (!panel)
                    return;
                CCoordEntry& e = panel->Entry();
                e.xText = x;
                e.yText = y;
                e.polar = mode == 1;
                e.relative = mode == 2;
                if (e.embedded == &CPolylineOptionsDlg::Instance()) {
                    CPolylineOptionsDlg& o = CPolylineOptionsDlg::Instance();
                    o.startWidthText = width;
                    // Mode 3 enters absolute coordinates as mode 0 does, but with an end width of
                    // 0, which gives a segment that tapers to a point when the start width is
                    // above 0.
                    o.endWidthText = mode == 3 ? u"0" : width;
                    o.modeChoice = mode % 3;
                }
                panel->SendMessage(
                    WM_COMMAND, MAKEWPARAM(ok ? UINT{IDOK} : CCoordEntryDlg::kNoInputButton, 0), 0);
            });
            break;
        }
        case 12: {
            static const UINT answers[] = {IDOK, IDCANCEL, IDYES, IDNO};
            script.AnswerDialog(answers[pick(4)]);
            break;
        }
        case 13:
            script.Command(&w.frame, pick(3) ? ID_EDIT_UNDO : ID_EDIT_REDO);
            break;
        case 14: {
            // One opening of the layer manager, a few taps in it.
            std::vector<std::uint32_t> taps;
            for (std::uint32_t n = 1 + pick(4); n > 0; --n)
                taps.push_back(pick(1u << 16));
            w.body = [&w, taps] {
                // As the program opens the manager: a waiting command ends
                // first, since it may hold entities on a layer deleted here.
                if (w.view.Input().EndRequestThenRun(kDriverBody))
                    return;
                CLayerDlg manager(w.doc, w.doc.m_settings.currentLayer);
                manager.FillRows();
                int fresh = 0;
                for (std::uint32_t tap : taps) {
                    // Gathered anew for each tap, since the tap before may have added or deleted a
                    // layer and old pointers could dangle.
                    std::vector<CLayer*> layers;
                    for (auto it = w.doc.m_layers.begin(); it != w.doc.m_layers.end(); ++it)
                        layers.push_back(it.value());
                    CLayer* layer = layers[tap % layers.size()];
                    // The bits from 8 up choose what is done: 0 to 4 act on cells 1 to 5 of the
                    // layer's row, 5 enters a name. The tap 0x0583 is 1411: it gives 5, the name
                    // L4 when fresh is 0, as 1411 % 7 is 4, and bit 0x80 asks for a rename.
                    const int action = static_cast<int>((tap >> 8) % 6);
                    if (action == 5) {
                        // The sum can repeat, 4 + 0 and later 3 + 1 both giving L4, so names
                        // already taken are tried as well.
                        manager.SetNameText(CString(
                            std::string("L").append(std::to_string(tap % 7 + fresh++)).c_str()));
                        if (tap & 0x80 && manager.List().FindRow(layer) >= 0) {
                            manager.List().SelectLayer(layer);
                            manager.OnRename();
                        } else {
                            manager.OnNew();
                        }
                        continue;
                    }
                    const int row = manager.List().FindRow(layer);
                    if (row < 0)
                        continue;
                    manager.List().SelectLayer(layer);
                    manager.OnCellAction(row, 1 + action, layer);
                }
                w.doc.ChangeSettings(
                    [&](CDrawingSettings& s) { s.currentLayer = manager.CurrentLayer(); });
            };
            script.Command(&w.frame, kDriverBody);
            break;
        }
        case 15: {
            // A block chosen in the insert dialog, then placed.
            script.Command(&w.frame, ID_DRAW_INSERT);
            const std::uint32_t choice = pick(8);
            script.Call([choice] {
                auto* dlg = dynamic_cast<CBlockInsertDlg*>(CDialog::ActiveDialog());
                // An empty list has nothing to choose, and the modulo needs a size above 0.
                if (dlg && !dlg->items.empty())
                    dlg->selected = static_cast<int>(choice % dlg->items.size());
            });
            script.AnswerDialog(IDOK);
            break;
        }
        case 16: {
            // The clipboard's drawing damaged, then pasted.
            const std::uint32_t at = pick(1u << 20), bits = pick(256), cut = pick(4);
            script.Call([&w, at, bits, cut] {
                Bytes* drawing = w.clipboard.Find(kDrawingMimeType);
                if (!drawing || drawing->empty())
                    return;
                Bytes& b = *drawing;
                // With bits of 0 the data stays intact, so an undamaged paste occurs too. With 500
                // bytes and at of 1234, byte 234 is changed; when cut is 0 the data then ends just
                // before that byte.
                b[at % b.size()] ^= static_cast<std::uint8_t>(bits);
                if (cut == 0)
                    b.resize(at % b.size());
            });
            script.Command(&w.frame, ID_EDIT_PASTE);
            break;
        }
        case 17: {
            // The text dialog gets a text and maybe an odd height.
            const char16_t* height = kOddNumbers[pick(std::size(kOddNumbers))];
            const bool odd = pick(2) != 0;
            script.Call([height, odd] {
                auto* dlg = dynamic_cast<CTextEntryDlg*>(CDialog::ActiveDialog());
                if (!dlg)
                    return;
                dlg->text = CString("Room");
                if (odd)
                    dlg->heightText = CString(std::u16string(height));
            });
            script.AnswerDialog(IDOK);
            break;
        }
        case 18:
            // A paint between the steps, into a bitmap of the host's size. It must not alter what
            // the history compares, which is why StateBytes loads the fonts first.
            script.Call([&w] {
                CBitmap picture;
                picture.CreateCompatibleBitmap(nullptr, 103, 103);
                CFakeDC dc(&picture);
                w.view.OnDraw(&dc);
            });
            break;
        case 19: {
            // An edit from the properties panel: a row of what is selected,
            // one of its choices or an odd number.
            const std::uint32_t row = pick(64), choice = pick(64);
            const char16_t* odd = kOddNumbers[pick(std::size(kOddNumbers))];
            const bool fromChoices = pick(2) != 0;
            // Run as the program runs every change, inside one run of the frame.
            w.body = [&w, row, choice, odd, fromChoices] {
                // The rows must describe the current selection before one of them is chosen by
                // number.
                w.sheet->Refresh();
                const std::vector<CPropertyRow>& rows = w.sheet->Rows();
                if (rows.empty())
                    return;
                const CPropertyRow& r = rows[row % rows.size()];
                // A row without choices gets the odd number in either case.
                const CString value = fromChoices && !r.choices.empty()
                                          ? r.choices[choice % r.choices.size()]
                                          : CString(std::u16string(odd));
                w.sheet->Apply(r.kind, value);
            };
            script.Command(&w.frame, kDriverBody);
            break;
        }
        default:
            script.Command(&w.frame, ID_ZOOM_ALL);
            break;
        }
        // Scripted after each action, so it is played once that action's input has been handed
        // out. The pick function is held by reference, which is valid because the pump runs before
        // Run returns; these checks draw on the same sequence, after all the choices made for the
        // script.
        script.Call([&w, &pick] { w.CheckWhenIdle(pick); });
    }
    // The script runs out: what still waits is cancelled.
    ThreadMessagePump().Run();
    ThreadMessagePump().Reset();
    if (w.frame.runningCommandId != 0)
        w.Find("a command still runs after the script");
    w.CheckPosition();
    w.CheckIndex(pick);

    // Everything undone gives the first file, everything redone the last,
    // and each position on the way the drawing seen there before.
    CUndoHistory& h = w.doc.GetHistory();
    // The script may have ended with steps undone. The end of the history has to be reached first,
    // so that last is the drawing after the final step and steps counts them all.
    while (h.Redo())
        w.CheckPosition();
    const Bytes last = w.StateBytes();
    const int steps = h.UndoCount();
    // The second round starts from a drawing rebuilt by undo and redo, so it shows whether a step
    // still works after having been replayed. Positions first stored in the first round are
    // compared here again.
    for (int round = 0; round < 2; ++round) {
        while (h.Undo())
            w.CheckPosition();
        if (!(w.StateBytes() == first))
            w.Find("undoing all " + std::to_string(steps) +
                   " steps does not give the first drawing");
        // The index is kept up to date by undo and redo on their own, so it is checked at both
        // ends of the history, apart from the bytes.
        w.CheckIndex(pick);
        while (h.Redo())
            w.CheckPosition();
        if (!(w.StateBytes() == last))
            w.Find("redoing all does not give the last drawing");
        w.CheckIndex(pick);
    }
    return w.findings;
}
