#pragma once

#include <QWidget>

class QLabel;

namespace kolva {

// Shown from its creation until the start-up timer closes it; fades out when closed.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    QLabel *picture = nullptr;

    // The opacity steps of the fade, 255 down to 5, as applied by the last close.
    const QVector<int> &fadeSteps() const { return m_fadeSteps; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showAtOnce();
    void fadeOut();
    QVector<int> m_fadeSteps;
};

} // namespace kolva
