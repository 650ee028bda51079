// Windows and their lifetimes.
//
// A window class derives from Window and builds its controls in its constructor (its design
// texts). Each window class has one instance, reached through Use<W>():
//   - created on first use (showing it or touching one of its controls);
//   - Show() makes it visible and modeless and brings it to the front, centred on the screen the
//     first time;
//   - Hide() keeps it and its texts;
//   - Unload() raises Form_Unload() and destroys it; the next Use<W>() creates it afresh. The
//     title-bar close box unloads.
//   - EndProgram() closes every window at once, without running any handler, and ends the event
//     loop.
//
// Qt behaviours mended here: a closed QWidget is only hidden (here the close box unloads); a
// window's destructor sends focus-out events to its children after the derived class is gone
// (events stop as soon as the window starts unloading); a top-level widget has no fixed place
// (it is centred on first show) and no classic look (the classic palette and 宋体 9 pt are set).
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quelvane::ui {

class Window : public QWidget {
    Q_OBJECT
  public:
    enum class Border {
        FixedSingle,     // caption bar with close box, not resizable
        FixedToolWindow, // narrow caption bar with close box only, not in the task bar
        None,            // no border and no caption bar
        Sizable,         // caption bar with minimise, maximise and close box; resizable
    };

    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    void SetCaption(const QString& caption);
    QString Caption() const;
    // Border style; no minimise or maximise button but on a sizable window.
    void SetBorder(Border border, bool showInTaskbar = true);
    // Client area size in twips.
    void SetClientSize(int widthTwips, int heightTwips);
    // Outer size in twips as a classic desktop draws the chosen border: 3 px frame on each side and
    // an 18 px caption bar (16 px for a tool window).
    void SetOuterSize(int widthTwips, int heightTwips);

    void Show();
    void Hide();
    void Unload();

    // False once the window is being unloaded or destroyed: its controls raise no more events.
    bool EventsOn() const { return eventsOn_; }
    bool IsUnloaded() const { return unloaded_; }

    // The control that holds the focus within this window (kept while another window is active).
    QWidget* ActiveControl() const { return activeControl_; }
    void SetActiveControl(QWidget* w) { activeControl_ = w; }

    // Every window that is loaded, in creation order.
    static std::vector<Window*> LoadedWindows();

  protected:
    // The window's Unload event; the window is still complete while it runs.
    virtual void Form_Unload() {}
    void closeEvent(QCloseEvent* e) override;

  private:
    friend void EndProgram();
    void Discard();

    Border border_ = Border::FixedSingle;
    bool eventsOn_ = true;
    bool unloaded_ = false;
    bool placed_ = false;
    QPointer<QWidget> activeControl_;
};

namespace detail {
template <class W> QPointer<W>& FormSlot() {
    static QPointer<W> slot;
    return slot;
}
} // namespace detail

// The one instance of window class W, created on first use (not shown).
template <class W> W& Use() {
    auto& slot = detail::FormSlot<W>();
    if (!slot || slot->IsUnloaded()) slot = new W();
    return *slot;
}

// The instance of W if it is loaded, else nullptr; creates nothing.
template <class W> W* Loaded() {
    auto& slot = detail::FormSlot<W>();
    return (slot && !slot->IsUnloaded()) ? slot.data() : nullptr;
}

// Closes every window at once (no Unload handlers run) and ends the program's event loop.
void EndProgram();

// Replaces what EndProgram does after closing the windows (tests record the call instead of
// leaving the event loop). An empty handler restores QCoreApplication::exit(0). Returns the previous.
using EndProgramHandler = std::function<void()>;
EndProgramHandler SetEndProgramHandler(EndProgramHandler handler);

// Deletes the windows that were unloaded (their deletion is deferred to the event loop).
void FlushUnloaded();

} // namespace quelvane::ui
