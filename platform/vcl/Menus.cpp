/*
 * Builds menus out of Qt actions. A new item adds its action to the menu bar or to its parent's
 * drop-down and itself to that parent's items_, and its destructor takes it out again. A plain
 * item runs OnClick from its action's triggered signal, an item with a submenu from the
 * drop-down's aboutToShow.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/MenuWidgets.h"

TMainMenu::TMainMenu(TForm* form) : TComponent(form), bar_(std::make_unique<Bar>()) {}

// The items must go while items_ still exists, because each item's destructor erases itself from
// it.
TMainMenu::~TMainMenu() { DestroyComponents(); }

TMenuItem::TMenuItem(TComponent* parent, const std::string& caption)
    : TComponent(parent), widgets_(std::make_unique<Widgets>())
{
    setCaption(caption);
    QObject::connect(action(), &QAction::triggered, action(), [this] {
        // Tested at each trigger, since an item becomes a submenu only when its first child
        // arrives.
        if (!widgets_->menu)
            Fire(this, OnClick);
    });
    if (auto* menu = dynamic_cast<TMainMenu*>(parent)) {
        menu->menuBar()->addAction(action());
        menu->items_.push_back(this);
    } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
        item->AddToSubmenu(this);
    }
}

TMenuItem::~TMenuItem()
{
    DestroyComponents();
    if (auto* menu = dynamic_cast<TMainMenu*>(owner()))
        std::erase(menu->items_, this);
    else if (auto* item = dynamic_cast<TMenuItem*>(owner()))
        std::erase(item->items_, this);
}

std::string TMenuItem::caption() const { return action()->text().toStdString(); }

void TMenuItem::setCaption(const std::string& caption)
{
    action()->setText(QString::fromStdString(caption));
    // Any other caption turns a separator back into an ordinary item.
    action()->setSeparator(caption == "-");
}

void TMenuItem::setShortCut(const std::string& shortCut)
{
    action()->setShortcut(QKeySequence::fromString(QString::fromStdString(shortCut), QKeySequence::PortableText));
}

std::string TMenuItem::shortCut() const
{
    return action()->shortcut().toString(QKeySequence::PortableText).toStdString();
}

void TMenuItem::Click()
{
    if (!action()->isEnabled())
        return;
    // Runs the handler as an opening would, but puts no menu on the screen.
    if (widgets_->menu)
        emit widgets_->menu->aboutToShow();
    else
        action()->trigger();
}

void TMenuItem::AddToSubmenu(TMenuItem* item)
{
    // Made for the first child only, so the handler is connected once however many children
    // follow.
    if (!widgets_->menu) {
        widgets_->menu = std::make_unique<QMenu>();
        action()->setMenu(widgets_->menu.get());
        QObject::connect(widgets_->menu.get(), &QMenu::aboutToShow, widgets_->menu.get(),
                         [this] { Fire(this, OnClick); });
    }
    widgets_->menu->addAction(item->action());
    items_.push_back(item);
}
