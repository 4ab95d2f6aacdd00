/*
 * Gives windows the tool's icon and has accessibility report marked widgets as windows.
 * ShowAsToolWindow installs the factory and marks the widget; Qt calls the factory later, when it
 * needs the widget's accessible interface.
 */
#include "tools/common/ToolWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QIcon>
#include <QWidget>

namespace {

const char* const ToolWindowProperty = "sonvaleToolWindow";

QIcon ToolIcon() { return QIcon(QStringLiteral(":/icons/sonvale.png")); }

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name and then its bases', so windows derived from
    // QWidget get here too. Null lets Qt look further.
    if (className != QLatin1String("QWidget") || !object->property(ToolWindowProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void ShowAsToolWindow(QWidget* window)
{
    // A static's initialiser runs once, so further windows do not install the factory again.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(Factory), true);
    window->setProperty(ToolWindowProperty, true);
    window->setWindowIcon(ToolIcon());
}

void UseToolIcon() { QApplication::setWindowIcon(ToolIcon()); }
