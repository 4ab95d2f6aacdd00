#include "platform/vcl/Accessibility.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ShownText.h"
#include "platform/vcl/Widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>

namespace {

const char* const PlainName = "sonvalePlainName";
const char* const CaptionName = "sonvaleCaptionName";

void ShowName(QWidget* control)
{
    const QString caption = control->property(CaptionName).toString();
    control->setAccessibleName(caption.isEmpty() ? control->property(PlainName).toString() : caption);
}

// A form's window: Qt reports a plain top-level widget as a filler, which tells a listener
// nothing. The role is asked each time, since a form's interface is made before the
// application knows which form is its main one.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* window) : QAccessibleWidget(window) {}
    QAccessible::Role role() const override
    {
        const TForm* main = Application ? Application->mainForm() : nullptr;
        return main && main->widget() == widget() ? QAccessible::Window : QAccessible::Dialog;
    }
};

// Qt on Linux names a combo box by its entry and ignores its accessible name, so three drive
// boxes in one dialog would all read "/". Here the name says what it is for and the entry is the
// value; its drop-down list stays its one child.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Every plain top-level widget of the program is a form's window: dialogs and message boxes
    // have classes of their own.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new FormAccessible(widget);
    if (className == QLatin1String("QComboBox"))
        return new ComboAccessible(static_cast<QComboBox*>(widget));
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(Factory), true);
}

void SetAccessibleName(TControl* control, const std::string& name)
{
    control->widget()->setProperty(PlainName, QString::fromStdString(name));
    ShowName(control->widget());
}

void LabelCaptionChanged(TControl* control, const std::string& caption)
{
    control->widget()->setProperty(CaptionName, ShownText(caption));
    ShowName(control->widget());
}
