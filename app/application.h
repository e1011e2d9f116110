#pragma once

#include <QApplication>

namespace kolva {

class MessageSeam;

// The application object: an error that escapes an event handler is shown to the user instead of ending the
// program.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    void setMessages(MessageSeam *messages) { m_messages = messages; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    MessageSeam *m_messages = nullptr;
};

} // namespace kolva
