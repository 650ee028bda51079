#include "Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "Colors.h"
#include "Fonts.h"
#include "Twips.h"

namespace quelvane::ui {

namespace {
std::vector<Window*>& Registry() {
    static std::vector<Window*> windows;
    return windows;
}

EndProgramHandler& EndHandler() {
    static EndProgramHandler handler;
    return handler;
}

constexpr int kFramePx = 3;
constexpr int kCaptionPx = 18;
constexpr int kToolCaptionPx = 16;
} // namespace

Window::Window(QWidget* parent) : QWidget(parent, Qt::Window) {
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    setFont(DefaultFont());
    SetBorder(Border::FixedSingle);
    Registry().push_back(this);
}

Window::~Window() {
    eventsOn_ = false;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Window::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

QString Window::Caption() const {
    return windowTitle();
}

void Window::SetBorder(Border border, bool showInTaskbar) {
    border_ = border;
    Qt::WindowFlags f;
    switch (border) {
    case Border::FixedSingle:
        f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        if (!showInTaskbar) f |= Qt::Tool;
        break;
    case Border::FixedToolWindow:
        f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
            Qt::MSWindowsFixedSizeDialogHint;
        break;
    case Border::None:
        f = Qt::Window | Qt::FramelessWindowHint;
        if (!showInTaskbar) f |= Qt::Tool;
        break;
    case Border::Sizable:
        f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        if (!showInTaskbar) f |= Qt::Tool;
        break;
    }
    setWindowFlags(f);
}

// A fixed window keeps its size; a sizable one opens with it and can be made larger or smaller (its
// controls stay where the layout puts them, as a classic window's do).
void Window::SetSize(int widthPx, int heightPx) {
    widthPx = std::max(widthPx, 1);
    heightPx = std::max(heightPx, 1);
    if (border_ == Border::Sizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(widthPx, heightPx);
    } else {
        setFixedSize(widthPx, heightPx);
    }
}

void Window::SetClientSize(int widthTwips, int heightTwips) {
    SetSize(Px(widthTwips), Px(heightTwips));
}

void Window::SetOuterSize(int widthTwips, int heightTwips) {
    int w = Px(widthTwips), h = Px(heightTwips);
    if (border_ != Border::None) {
        w -= 2 * kFramePx;
        h -= 2 * kFramePx + (border_ == Border::FixedToolWindow ? kToolCaptionPx : kCaptionPx);
    }
    SetSize(w, h);
}

void Window::Show() {
    if (unloaded_) return;
    if (!placed_) {
        placed_ = true;
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect avail = s->availableGeometry();
            // A sizable window larger than the screen's free area is made to fit it (down to its
            // minimum size), leaving room for the window system's frame and title bar, which the
            // window does not know before it is first shown.
            constexpr int kDecorationW = 16, kDecorationH = 40;
            if (border_ == Border::Sizable)
                resize(std::max(minimumWidth(), std::min(width(), avail.width() - kDecorationW)),
                       std::max(minimumHeight(), std::min(height(), avail.height() - kDecorationH)));
            // Centred, but never with its top or left edge off the free area.
            QPoint at = avail.center() - QPoint(width() / 2, height() / 2);
            at.setX(std::max(at.x(), avail.left()));
            at.setY(std::max(at.y(), avail.top()));
            move(at);
        }
    }
    if (isVisible()) raise();
    show();
    activateWindow();
}

void Window::Hide() {
    hide();
}

void Window::Unload() {
    if (unloaded_) return;
    Form_Unload();
    Discard();
}

void Window::Discard() {
    if (unloaded_) return;
    unloaded_ = true;
    eventsOn_ = false;
    hide();
    deleteLater();
}

void Window::closeEvent(QCloseEvent* e) {
    Unload();
    e->accept();
}

std::vector<Window*> Window::LoadedWindows() {
    std::vector<Window*> v;
    for (Window* w : Registry())
        if (!w->unloaded_) v.push_back(w);
    return v;
}

bool EventsAllowed(const QWidget* w) {
    if (!w) return false;
    // During ~QWidget the window's dynamic type is QWidget again, so the cast fails there too.
    const Window* win = qobject_cast<const Window*>(w->window());
    return win && win->EventsOn();
}

void EndProgram() {
    for (Window* w : Window::LoadedWindows())
        w->Discard();
    if (EndHandler())
        EndHandler()();
    else
        QCoreApplication::exit(0);
}

EndProgramHandler SetEndProgramHandler(EndProgramHandler handler) {
    EndProgramHandler previous = std::move(EndHandler());
    EndHandler() = std::move(handler);
    return previous;
}

void FlushUnloaded() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace quelvane::ui
