#include "platform/vcl/Application.h"

#include "platform/rtl/BackgroundThread.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MessageLoop.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListedMessageBox.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <latch>
#include <optional>

TApplication* Application = nullptr;

struct TApplication::Loop {
    std::unique_ptr<QApplication> ownQtApplication;
    std::unique_ptr<QObject> messageQueue; // context of queued deliveries: none outlive the object
    // What the first window needs, prepared beside the main thread while it builds the window;
    // each ends before the Qt application does.
    std::latch fontconfigStarted{1};
    std::optional<BackgroundThread> fontconfigStart;
    std::optional<BackgroundThread> fontListing;
    std::optional<BackgroundThread> busConnection;
    std::optional<BackgroundThread> iconReading;
    QImage icon;
};

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), loop_(std::make_unique<Loop>())
{
    // Fontconfig's start, reading its configuration and caches, takes about as long as the Qt
    // application's own start and is needed only at the first text: begun on a thread of its
    // own, the two overlap.
    loop_->fontconfigStart.emplace([loop = loop_.get()] {
        FcInit();
        loop->fontconfigStarted.count_down();
    });
    // The banner draws 64 frames a second; a frame flushed through shared memory waits for the X
    // server's completion event, a plain copy of the banner's small strip does not and costs less.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    if (!QApplication::instance())
        loop_->ownQtApplication = std::make_unique<QApplication>(argc, argv);
    PrepareFirstWindow();
    SetMessageLoop([this](std::function<void()> call) { PostMessage(std::move(call)); });
    // The program ends by its quit request only, never because its last visible window went.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibility();
    loop_->messageQueue = std::make_unique<QObject>();
    Application = this;
}

TApplication::~TApplication()
{
    DestroyComponents();
    SetMessageLoop({});
    loop_.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    // The layouts were drawn for the classic look; its style comes with Qt.
    QApplication::setStyle(QStyleFactory::create("Windows"));
    loop_->fontconfigStarted.wait();
}

// Both need the Qt application, and the first window waits for both: Qt lists every installed
// face at the first font that it looks up, and on X it asks the session bus for the
// accessibility bus at the first accessible event, each a millisecond or more. Done here, they
// are done while the window is built; Qt's font database and the bus connection are shared by
// every thread. Elsewhere Qt asks no bus, and none is connected.
void TApplication::PrepareFirstWindow()
{
    loop_->fontListing.emplace([loop = loop_.get()] {
        loop->fontconfigStarted.wait();
        QFontDatabase::families();
    });
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        loop_->busConnection.emplace([] { QDBusConnection::sessionBus(); });
}

// The picture is read on a thread of its own while the first window is built, and every window
// has it before it is first shown.
void TApplication::setIcon(const std::string& resource)
{
    loop_->iconReading.emplace(
        [loop = loop_.get(), file = QString::fromStdString(resource)] { loop->icon = QImageReader(file).read(); });
}

void TApplication::ShowIcon()
{
    if (!loop_->iconReading)
        return;
    loop_->iconReading.reset();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(std::move(loop_->icon))));
}

void TApplication::AddForm(TForm* form)
{
    if (!mainForm_)
        mainForm_ = form;
    ShowIcon();
    form->DoCreate();
}

void TApplication::Run()
{
    if (mainForm_)
        mainForm_->Show();
    if (!terminated_)
        QApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // exit() ends the loop as it stands; quit() would first ask every window to close again.
    QMetaObject::invokeMethod(
        QApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TApplication::ShowException(const std::exception& error)
{
    MessageBox(TMessageIcon::Error, std::string(error.what()) + ".");
}

void TApplication::ShowMessage(const std::string& text) { MessageBox(TMessageIcon::None, text); }

void TApplication::ShowMessage(const TListedMessage& message)
{
    // As many lines as a box of the smallest screens shows whole, with room to spare.
    constexpr size_t LinesShownWhole = 15;
    if (message.lines.size() <= LinesShownWhole) {
        std::string text = message.heading;
        for (const std::string& line : message.lines)
            text += "\n" + line;
        ShowMessage(text);
    } else if (recordMessageBoxes_) {
        messageBoxes_.push_back({TMessageIcon::None, title_, message.summary, message.lines});
    } else {
        ShowIcon();
        ShowListedMessageBox(title_, message.summary, message.lines);
    }
}

void TApplication::MessageBox(TMessageIcon icon, const std::string& text)
{
    if (recordMessageBoxes_) {
        messageBoxes_.push_back({icon, title_, text, {}});
        return;
    }
    ShowIcon();
    QMessageBox box(icon == TMessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(title_), QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

void TApplication::PostMessage(std::function<void()> message)
{
    {
        std::lock_guard lock(postedMutex_);
        postedMessages_.push_back(std::move(message));
    }
    QMetaObject::invokeMethod(
        loop_->messageQueue.get(), [this] { DeliverPostedMessages(); }, Qt::QueuedConnection);
}

void TApplication::DeliverPostedMessages()
{
    for (;;) {
        std::function<void()> message;
        {
            std::lock_guard lock(postedMutex_);
            if (postedMessages_.empty())
                return;
            message = std::move(postedMessages_.front());
            postedMessages_.pop_front();
        }
        RunHandler(message);
    }
}

void TApplication::ProcessMessages()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    DeliverPostedMessages();
}
