#include "platform/vcl/Menus.h"

#include "platform/vcl/Form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TMainMenu::TMainMenu(TForm* form) : TComponent(form), menuBar_(new QMenuBar) {}

TMainMenu::~TMainMenu()
{
    DestroyComponents();
    delete menuBar_;
}

TMenuItem::TMenuItem(TComponent* parent, const std::string& caption) : TComponent(parent), action_(new QAction)
{
    setCaption(caption);
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (!menu_)
            Fire(this, OnClick);
    });
    if (auto* menu = dynamic_cast<TMainMenu*>(parent)) {
        menu->menuBar_->addAction(action_);
        menu->items_.push_back(this);
    } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
        item->Submenu()->addAction(action_);
        item->items_.push_back(this);
    }
}

TMenuItem::~TMenuItem()
{
    DestroyComponents();
    if (auto* menu = dynamic_cast<TMainMenu*>(owner()))
        std::erase(menu->items_, this);
    else if (auto* item = dynamic_cast<TMenuItem*>(owner()))
        std::erase(item->items_, this);
    delete action_;
    delete menu_;
}

std::string TMenuItem::caption() const { return action_->text().toStdString(); }

void TMenuItem::setCaption(const std::string& caption)
{
    action_->setText(QString::fromStdString(caption));
    action_->setSeparator(caption == "-");
}

void TMenuItem::setShortCut(const std::string& shortCut)
{
    action_->setShortcut(QKeySequence::fromString(QString::fromStdString(shortCut), QKeySequence::PortableText));
}

std::string TMenuItem::shortCut() const { return action_->shortcut().toString(QKeySequence::PortableText).toStdString(); }

void TMenuItem::Click()
{
    if (!action_->isEnabled())
        return;
    if (menu_)
        emit menu_->aboutToShow();
    else
        action_->trigger();
}

QMenu* TMenuItem::Submenu()
{
    if (!menu_) {
        menu_ = new QMenu;
        action_->setMenu(menu_);
        QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { Fire(this, OnClick); });
    }
    return menu_;
}
