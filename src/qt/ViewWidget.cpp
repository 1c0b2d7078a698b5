/*
 * Keeps the view's picture in m_screen and copies it to the viewport when Qt paints. Invalidate
 * marks the image stale and queues one UpdateWindow; PaintScreen then has the view draw into the
 * image, and a repaint shows it. DCs from GetDC draw on the same image between those drawings.
 * Scroll bar actions go to the view's navigator, and the bars move when SetScrollInfo is called.
 * The view must outlive the widget, whose destructor still calls it.
 */
#include "qt/ViewWidget.h"

#include "display/KorvexCADView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

CViewWidget::CViewWidget(CKorvexCADView* view, QWidget* parent)
    : QAbstractScrollArea(parent), m_view(view) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // The image covers the whole viewport, so Qt need not erase it before painting.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(SB_HORZ, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(SB_VERT, action); });
    // Letting go of the thumb is no slider action, so it is caught here and ends the tracking with
    // a thumb position.
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        m_view->Navigator().OnHScroll(kScrollThumbPosition,
                                      horizontalScrollBar()->sliderPosition());
    });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        m_view->Navigator().OnVScroll(kScrollThumbPosition, verticalScrollBar()->sliderPosition());
    });
    m_view->SetHost(this);
    m_view->SetDCFactory(&m_factory);
}

CViewWidget::~CViewWidget() {
    m_view->SetHost(nullptr);
    m_view->SetDCFactory(nullptr);
}

RECT CViewWidget::GetClientRect() const {
    return RECT{0, 0, viewport()->width(), viewport()->height()};
}

CDC* CViewWidget::GetDC() {
    // Several DCs can be out at once; each is owned here until ReleaseDC, and its address stays
    // put when the vector grows.
    m_windowDCs.push_back(std::make_unique<CImageDC>(&m_screen));
    return m_windowDCs.back().get();
}

void CViewWidget::ReleaseDC(CDC* dc) {
    auto it = std::find_if(m_windowDCs.begin(), m_windowDCs.end(),
                           [dc](const std::unique_ptr<CImageDC>& d) { return d.get() == dc; });
    if (it != m_windowDCs.end())
        m_windowDCs.erase(it);
    viewport()->update(); // show what was drawn on the screen image
}

void CViewWidget::Invalidate(bool) {
    m_dirty = true;
    viewport()->update();
    // Painting outside the paint event lets the rendering notice show first.
    if (!m_paintQueued) {
        // Further calls before the queue runs share this one paint.
        m_paintQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before drawing, so an Invalidate made while the view draws queues
                // another paint.
                m_paintQueued = false;
                UpdateWindow();
            },
            Qt::QueuedConnection);
    }
}

void CViewWidget::UpdateWindow() {
    // Inside paintEvent a repaint would recurse; while hidden, m_dirty stays set and the next
    // paint event does the drawing.
    if (m_inPaint || !isVisible())
        return;
    PaintScreen();
    viewport()->repaint();
}

void CViewWidget::Flush() {
    if (!m_inPaint)
        viewport()->repaint();
}

void CViewWidget::SetScrollInfo(int bar, const SCROLLINFO& info, bool) {
    QScrollBar* sb = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    const QSignalBlocker block(sb);
    // The thumb's start runs from nMin to nMax - nPage + 1.
    const int page = static_cast<int>(info.nPage);
    // With 0 to 99 and a page of 10 the last start is 90; a page larger than the range leaves only
    // nMin.
    const int last = std::max(info.nMin, info.nMax - page + 1);
    sb->setRange(info.nMin, last);
    sb->setPageStep(std::max(1, page));
    sb->setSingleStep(std::max(1, page / 2));
    sb->setValue(info.nPos);
    if (info.fMask & SIF_DISABLENOSCROLL)
        sb->setEnabled(info.nMax - info.nMin + 1 > page);
}

void CViewWidget::OnBarAction(int bar, int action) {
    QScrollBar* sb = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    UINT code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    // Qt has moved the slider but not yet the value: a thumb dragged from 40 to 55 gives 55 here,
    // and it must be read before the slider goes back to 40.
    const int position = sb->sliderPosition();
    // The view sets the bar anew; until then the slider keeps where it was.
    const QSignalBlocker block(sb);
    sb->setSliderPosition(sb->value());
    if (bar == SB_VERT)
        m_view->Navigator().OnVScroll(code, position);
    else
        m_view->Navigator().OnHScroll(code, position);
}

void CViewWidget::PaintScreen() {
    const QSize size = viewport()->size();
    if (size.isEmpty())
        return;
    if (m_screen.Width() != size.width() || m_screen.Height() != size.height()) {
        // Surfaces handed out earlier follow the new image by themselves.
        m_screen.CreateCompatibleBitmap(nullptr, size.width(), size.height());
        m_dirty = true;
    }
    if (!m_dirty)
        return;
    // Cleared before OnDraw, so a Flush during a drawing outside paintEvent copies the unfinished
    // image instead of starting it again.
    m_dirty = false;
    CImageDC dc(&m_screen);
    m_view->OnDraw(&dc);
}

void CViewWidget::paintEvent(QPaintEvent*) {
    m_inPaint = true;
    PaintScreen();
    m_inPaint = false;
    QPainter painter(viewport());
    if (!m_screen.IsEmpty())
        painter.drawImage(0, 0, BitmapImage(static_cast<const CBitmap&>(m_screen)));
}

void CViewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_view->OnSize(viewport()->width(), viewport()->height());
    m_dirty = true;
}

void CViewWidget::KeyDown(UINT virtualKey) {
    if (!m_view->CommandLine().OnKeyDown(virtualKey))
        m_view->OnKeyDown(virtualKey);
}

void CViewWidget::CharTyped(char16_t ch) {
    // A space the command line does not take counts as Enter.
    if (!m_view->CommandLine().OnChar(ch) && ch == u' ')
        m_view->OnKeyDown(VK_RETURN);
}

bool TranslateViewKey(const QKeyEvent& event, const std::function<void(UINT)>& keyDown,
                      const std::function<void(char16_t)>& typed) {
    static const std::pair<int, UINT> kKeys[] = {
        {Qt::Key_Left, VK_LEFT},     {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Up, VK_UP},
        {Qt::Key_Down, VK_DOWN},     {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},
    };
    // Looked up before the modifiers are tested, so an arrow with Ctrl still goes to the view.
    for (const auto& [qtKey, virtualKey] : kKeys)
        if (event.key() == qtKey) {
            keyDown(virtualKey);
            return true;
        }
    // Keys with Ctrl or Alt are the menus'.
    const QString text = event.text();
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A character beyond 16 bits arrives as two calls, one for each surrogate.
    for (QChar c : text)
        typed(c.unicode());
    return true;
}

void CViewWidget::keyPressEvent(QKeyEvent* event) {
    if (!TranslateViewKey(
            *event, [this](UINT key) { KeyDown(key); }, [this](char16_t ch) { CharTyped(ch); })) {
        // Page Up and Page Down end here: the base class turns them into page steps of the
        // vertical bar, which return through OnBarAction.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
