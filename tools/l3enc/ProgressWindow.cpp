/*
 * Runs an encoding inside a nested event loop on the calling thread. A timer calls EncodeChunk,
 * which does one Step and moves the bar; finishing, failing, cancelling and closing all end in
 * Stop, which quits the loop, and Run then tells them apart by failure_ and finished_.
 */
#include "tools/l3enc/ProgressWindow.h"

#include "tools/common/ToolWindow.h"
#include "tools/l3enc/BatchPosition.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(Encoding& encoder, const QString& name, bool (*cancelRequested)())
    : encoder_(encoder), cancelRequested_(cancelRequested),
      name_(QString::fromStdString(NameInBatch(name.toStdString()))), cancel_(QStringLiteral("Cancel"))
{
    ShowAsToolWindow(this);
    setWindowTitle(QStringLiteral("l3enc - ") + name_.text());
    bar_.setRange(0, 1000);
    bar_.setTextVisible(true);
    bar_.setFormat(QStringLiteral("%p %"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&name_);
    layout->addWidget(&bar_);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    connect(&cancel_, &QPushButton::clicked, this, [this] { Stop(); });
    connect(&chunks_, &QTimer::timeout, this, [this] { EncodeChunk(); });
}

bool ProgressWindow::Run()
{
    show();
    // An interval of 0 fires whenever the loop has no events waiting, so clicks are handled
    // between steps.
    chunks_.start(0);
    loop_.exec();
    hide();
    if (failure_)
        std::rethrow_exception(failure_);
    return finished_;
}

void ProgressWindow::EncodeChunk()
{
    if (cancelRequested_())
        return Stop();
    try {
        finished_ = !encoder_.Step();
    } catch (...) {
        // Kept for Run to rethrow, since an exception must not pass through Qt's event loop.
        failure_ = std::current_exception();
        return Stop();
    }
    bar_.setValue(static_cast<int>(encoder_.progress() * 1000));
    if (finished_)
        Stop();
}

void ProgressWindow::Stop()
{
    chunks_.stop();
    loop_.quit();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    // The close is refused because Run hides the window itself.
    event->ignore();
    Stop();
}
