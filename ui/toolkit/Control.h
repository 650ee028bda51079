// The part every control shares: its index in a control array, its events, its colours, its own
// Enabled setting and the focus bookkeeping.
//
// Qt behaviours mended here:
// - Focus: Qt moves the keyboard focus out of a window whenever another window (a message box, a
//   drop-down list) becomes active and back when it returns, with focus events each time. A
//   control's GotFocus and LostFocus follow the focus between the controls of one window only:
//   each window remembers its active control, and a focus that comes back to it raises nothing.
//   When the focus moves, LostFocus of the old control runs before GotFocus of the new one.
// - Destruction: a window's destructor sends focus-out events to its children after the derived
//   window's members are gone. Events run only while the control's window is a live toolkit
//   Window that is not being unloaded (EventsAllowed).
// - Enabled: Qt reports a child of a disabled frame as disabled; Enabled() is the control's own
//   setting, as the windows read it, while input stays blocked by the frame.
#pragma once

#include <QPalette>
#include <QString>
#include <QWidget>
#include <cassert>
#include <functional>
#include <map>
#include <vector>

#include "Colors.h"
#include "Twips.h"

class QFocusEvent;

namespace quelvane::ui {

// An event handler. It receives the index of the control in its control array (-1 for a control
// that is not in an array).
using Event = std::function<void(int index)>;

// True while events of a control placed in this widget may run: its top-level window is a toolkit
// Window that is loaded and not being destroyed.
bool EventsAllowed(const QWidget* w);

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    // The control's own setting; a disabled container blocks input without changing it.
    bool Enabled() const;
    void SetEnabled(bool on);
    bool Visible() const;
    void SetVisible(bool on);
    void SetFocus();
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    void Move(const Twips& where);

    OleColor BackColor() const { return back_; }
    void SetBackColor(OleColor c);
    OleColor ForeColor() const { return fore_; }
    void SetForeColor(OleColor c);
    // Draws the text in its fore colour also while the control or its container is disabled (a
    // panel that shows values but takes no input), instead of the toolkit's disabled grey.
    void SetReadableWhenDisabled();

    QWidget* QtWidget() const { return self_; }

  private:
    bool readableWhenDisabled_ = false;

  public:
    Event GotFocus;
    Event LostFocus;

    // How a kind of control shows its colours: palette roles, whether it paints its own
    // background, and its default colours.
    struct Look {
        QPalette::ColorRole backRole;
        QPalette::ColorRole foreRole;
        bool fillBackground;
        OleColor back;
        OleColor fore;
    };

  protected:
    Control(QWidget* self, const Look& look);

    // Runs the handler with this control's index if events are allowed.
    void Raise(const Event& e) const;
    void FocusIn(QFocusEvent* e);
    void FocusOut(QFocusEvent* e);

  private:
    QWidget* self_;
    int index_ = -1;
    Look look_;
    OleColor back_;
    OleColor fore_;
};

// A Qt widget W with the shared control behaviour.
template <class W> class ControlWidget : public W, public Control {
  public:
    ControlWidget(QWidget* parent, const Twips& where, const Look& look) : W(parent), Control(this, look) {
        Move(where);
    }

  protected:
    void focusInEvent(QFocusEvent* e) override {
        W::focusInEvent(e);
        FocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        W::focusOutEvent(e);
        FocusOut(e);
    }
};

// Controls sharing a name, told apart by an index: Text1(0) .. Text1(5). Indices need not be
// contiguous. The array does not own its members (their container widget does).
template <class T> class ControlArray {
  public:
    // Registers the control under the index and returns it.
    T* Add(int index, T* control) {
        control->SetIndex(index);
        members_[index] = control;
        return control;
    }
    T* operator()(int index) const {
        auto it = members_.find(index);
        assert(it != members_.end());
        return it->second;
    }
    bool Has(int index) const { return members_.count(index) != 0; }
    int Count() const { return static_cast<int>(members_.size()); }
    // Members in ascending index order.
    std::vector<T*> Members() const {
        std::vector<T*> v;
        for (const auto& m : members_)
            v.push_back(m.second);
        return v;
    }
    // Gives every member the same handler for one event: Text1.On(&TextBox::Change, handler).
    void On(Event T::*slot, const Event& handler) {
        for (auto& m : members_)
            m.second->*slot = handler;
    }

  private:
    std::map<int, T*> members_;
};

} // namespace quelvane::ui
