/*
 * Runs a form as a top-level Qt window that holds an optional menu bar above a client widget. The
 * window passes its close request and the Enter and Esc keys to the form's own rules, while the
 * form sets the window's frame, size and place. Sizes are given for the client area, so a change
 * of menu or border style lays the window out again. The window is placed on its screen at the
 * first Show only.
 */
#include "platform/vcl/Form.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/KeyPreview.h"
#include "platform/vcl/MenuWidgets.h"
#include "platform/vcl/QtKeys.h"
#include "platform/vcl/ScreenPlacement.h"
#include "platform/vcl/Widget.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

// The window behind a form: its close box asks the form, which decides what closing means;
// Enter anywhere in it presses the form's default button, and Esc its cancel button.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : form_(form) {}
    // These become null when the widget they point to is destroyed, so a key pressed later finds
    // no button.
    QPointer<QAbstractButton> defaultButton;
    QPointer<QAbstractButton> cancelButton;
    QPointer<KeyPreview> keyPreview;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Refusing Qt's own close keeps the window as it is until Close has asked OnClose.
        event->ignore();
        form_->Close();
    }
    // A key arrives here only when the focused control has left it unhandled, so a control that
    // uses Enter itself keeps it. Without an enabled button the key takes Qt's usual way.
    void keyPressEvent(QKeyEvent* event) override
    {
        QAbstractButton* button = ButtonFor(*event);
        if (button && button->isEnabled())
            button->click();
        else
            QWidget::keyPressEvent(event);
    }

private:
    QAbstractButton* ButtonFor(const QKeyEvent& event) const
    {
        switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return defaultButton;
        case Qt::Key_Escape: return cancelButton;
        default: return nullptr;
        }
    }

    TForm* form_;
};

FormWindow* WindowOf(const TForm* form) { return static_cast<FormWindow*>(form->widget()); }

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new FormWindow(this), Window{})
{
    setClientWidget(new QWidget(widget()));
    ApplyBorderStyle();
}

TForm::~TForm() = default;

std::string TForm::caption() const { return widget()->windowTitle().toStdString(); }
void TForm::setCaption(const std::string& caption) { widget()->setWindowTitle(QString::fromStdString(caption)); }

void TForm::setBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    ApplyBorderStyle();
    // The size is applied again because a fixed style pins the window's size and a sizeable one
    // must release it.
    setClientSize(clientWidth(), clientHeight());
}

void TForm::ApplyBorderStyle()
{
    // With CustomizeWindowHint the title bar has only the parts named here. Qt hides a visible
    // window when its flags change, so a form already on screen has to be shown again.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    switch (borderStyle_) {
    case TFormBorderStyle::bsSingle: flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint; break;
    case TFormBorderStyle::bsSizeable: flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint; break;
    case TFormBorderStyle::bsDialog: flags |= Qt::WindowSystemMenuHint; break;
    }
    widget()->setWindowFlags(flags);
}

void TForm::setPosition(int left, int top) { widget()->move(left, top); }

// The menu bar's height is added to the client's: 300 by 200 with a bar 22 high makes a window of
// 300 by 222, with the client starting at y 22.
void TForm::setClientSize(int width, int height)
{
    const int menuHeight = menu_ ? menu_->menuBar()->sizeHint().height() : 0;
    if (menu_)
        menu_->menuBar()->setGeometry(0, 0, width, menuHeight);
    clientWidget()->setGeometry(0, menuHeight, width, height);
    if (borderStyle_ == TFormBorderStyle::bsSizeable) {
        // Lifts the limits an earlier setFixedSize left behind, which would otherwise hold resize
        // to the old size.
        widget()->setMinimumSize(0, 0);
        widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget()->resize(width, height + menuHeight);
    } else {
        widget()->setFixedSize(width, height + menuHeight);
    }
}

int TForm::clientWidth() const { return clientWidget()->width(); }
int TForm::clientHeight() const { return clientWidget()->height(); }

namespace {

// The window holds every item's action, so a shortcut works while every menu is closed.
void AddShortCuts(QWidget* window, const std::vector<TMenuItem*>& items)
{
    for (TMenuItem* item : items) {
        window->addAction(item->action());
        AddShortCuts(window, item->items());
    }
}

} // namespace

// The menu must not be null. Shortcuts are taken from the items it has now; an item added later is
// not registered with the window by this call.
void TForm::setMenu(TMainMenu* menu)
{
    menu_ = menu;
    menu_->menuBar()->setParent(widget());
    AddShortCuts(widget(), menu->items());
    setClientSize(clientWidth(), clientHeight());
}

// Qt links controls in pairs, so A, B, C becomes A to B, then B to C.
void TForm::setTabOrder(std::initializer_list<TControl*> controls)
{
    QWidget* previous = nullptr;
    for (TControl* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control->widget());
        previous = control->widget();
    }
}

void TForm::setDefaultButton(TControl* button)
{
    // A control whose widget is not a button gives null here, which leaves Enter without a default
    // button.
    auto* qtButton = qobject_cast<QAbstractButton*>(button->widget());
    WindowOf(this)->defaultButton = qtButton;
}

// The first show puts the window where all of it is seen, whatever the screen's size and scale:
// centred when asked, else at its position when it fits there.
void TForm::PlaceOnItsScreen()
{
    QRect frame = widget()->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    // A corner that lies on no screen falls back to the primary one. Centring a 400 by 300 frame
    // in an area of 1920 by 1040 at 0,0 puts its corner at 760,370, which PlaceOnScreen then takes
    // as the wanted place.
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    if (centreOnFirstShow_)
        frame.moveCenter(area.center());
    const TScreenRect placed = PlaceOnScreen({frame.x(), frame.y(), frame.width(), frame.height()},
                                             {area.x(), area.y(), area.width(), area.height()}, copyOffset_);
    widget()->move(placed.left, placed.top);
}

void TForm::setCancelButton(TControl* button)
{
    WindowOf(this)->cancelButton = qobject_cast<QAbstractButton*>(button->widget());
}

void TForm::setKeyPreview(bool preview)
{
    FormWindow* window = WindowOf(this);
    // The old preview goes first, so repeated calls never leave two reporting the same key.
    // OnKeyDown is looked up at each key press and may be assigned after this call.
    delete window->keyPreview;
    if (preview)
        window->keyPreview =
            new KeyPreview(window, [this](const QKeyEvent& event) { return FireKeyDown(this, OnKeyDown, event); });
}

void TForm::Show()
{
    widget()->show();
    if (!shownOnce_)
        PlaceOnItsScreen(); // once shown, the window's frame counts in its size
    shownOnce_ = true;
    widget()->raise();
    widget()->activateWindow();
}

void TForm::Hide() { widget()->hide(); }

bool TForm::visible() const { return widget()->isVisible(); }

// Hiding is the default, and OnClose can change it through action; caNone keeps the form open.
// Closing the main form ends the application, while another form is only hidden and can be shown
// again.
void TForm::Close()
{
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        Application->RunHandler([&] { OnClose(this, action); });
    if (action == TCloseAction::caNone)
        return;
    if (Application->mainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::DoCreate() { Fire(this, OnCreate); }
