#pragma once
// The application object: title, forms, the message loop, the error box and the plain message
// dialog, and the queue of posted messages (notifications) that goes before timer ticks.

#include "platform/vcl/Component.h"

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TForm;

enum class TMessageIcon { None, Error };

struct TMessageBoxRecord {
    TMessageIcon icon;
    std::string caption;
    std::string text;
    std::vector<std::string> details; // the lines of the part that scrolls, if the box has one
};

// A message that lists things, such as the items a batch left. While the lines are few it reads
// as the heading followed by the lines, one a line; past that, the summary stands above a part
// that scrolls and holds the lines, so that the box never grows past the screen.
struct TListedMessage {
    std::string heading;
    std::string summary;
    std::vector<std::string> lines;
};

class TApplication : public TComponent {
public:
    // Sets the global Application; makes the Qt application when none exists yet.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    std::string title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    // The icon of every window of the program, message boxes included: a picture in the resources.
    void setIcon(const std::string& resource);

    // Creates a form, sets the reference and then runs the form's OnCreate. The first form
    // created is the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = new T(this);
        AddForm(reference);
    }
    TForm* mainForm() const { return mainForm_; }

    // Shows the main form and dispatches messages until a quit request is taken.
    void Run();
    // Posts a quit request.
    void Terminate();
    bool terminated() const { return terminated_; }

    // Runs a handler; what it lets escape is shown in the error box and the program goes on.
    void RunHandler(const std::function<void()>& handler);
    // The error box: error icon, OK, the title as caption, the message followed by ".".
    void ShowException(const std::exception& error);
    // The plain message dialog: the text, OK, no icon, the title as caption.
    void ShowMessage(const std::string& text);
    void ShowMessage(const TListedMessage& message);

    // Posts a message to be handled by the loop, before any timer tick that is due. Any thread
    // may post; the message runs on the loop's thread.
    void PostMessage(std::function<void()> message);
    // Handles every posted message that waits.
    void DeliverPostedMessages();
    // Dispatches whatever waits: Qt events and posted messages.
    void ProcessMessages();

    // For tests: message boxes are recorded and answered at once instead of shown.
    void recordMessageBoxes(bool record) { recordMessageBoxes_ = record; }
    const std::vector<TMessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    void clearMessageBoxes() { messageBoxes_.clear(); }

private:
    void PrepareFirstWindow();
    // Gives the windows the icon once its picture has been read.
    void ShowIcon();
    void AddForm(TForm* form);
    void MessageBox(TMessageIcon icon, const std::string& text);

    struct Loop;
    std::unique_ptr<Loop> loop_;
    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> postedMessages_;
    bool recordMessageBoxes_ = false;
    std::vector<TMessageBoxRecord> messageBoxes_;
};

extern TApplication* Application;
