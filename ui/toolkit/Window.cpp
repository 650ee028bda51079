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
        break;
    }
    setWindowFlags(f);
}

void Window::SetClientSize(int widthTwips, int heightTwips) {
    setFixedSize(Px(widthTwips), Px(heightTwips));
}

void Window::SetOuterSize(int widthTwips, int heightTwips) {
    int w = Px(widthTwips), h = Px(heightTwips);
    if (border_ != Border::None) {
        w -= 2 * kFramePx;
        h -= 2 * kFramePx + (border_ == Border::FixedToolWindow ? kToolCaptionPx : kCaptionPx);
    }
    setFixedSize(std::max(w, 1), std::max(h, 1));
}

void Window::Show() {
    if (unloaded_) return;
    if (!placed_) {
        placed_ = true;
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            QRect avail = s->availableGeometry();
            move(avail.center() - QPoint(width() / 2, height() / 2));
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
