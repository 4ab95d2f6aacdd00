#pragma once
// A small window with the file's name (and, in a batch, which item it is: BatchPosition.h), a
// progress bar and Cancel, driving the encoder a chunk at a time from the event loop so the
// window stays live. A cancel signal stops it as Cancel does: between chunks it asks
// cancelRequested, the encoder's CancelRequested handed over, as the window's module holds no
// part of the encoder.

#include "tools/l3enc/Encoding.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <exception>

class ProgressWindow : public QWidget {
public:
    ProgressWindow(Encoding& encoder, const QString& name, bool (*cancelRequested)());

    // Shows the window and encodes until done (true) or cancelled (false); rethrows the
    // encoder's failure.
    bool Run();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void EncodeChunk();
    // Ends Run: finished, failed or cancelled.
    void Stop();

    Encoding& encoder_;
    bool (*cancelRequested_)();
    QLabel name_;
    QProgressBar bar_;
    QPushButton cancel_;
    QTimer chunks_;
    QEventLoop loop_;
    bool finished_ = false;
    std::exception_ptr failure_;
};
