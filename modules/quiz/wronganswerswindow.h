#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;

namespace kolva {

struct AppContext;
class NameValueList;

// "Błędne odpowiedzi": the wrongly answered questions of the test just finished; a row shows its question in review
// in the tests window, the last row its summary.
class WrongAnswersWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WrongAnswersWindow(AppContext &context, QWidget *parent = nullptr);

    QLabel *testName = nullptr;
    QTableWidget *answersTable = nullptr;
    // Shows the question at a position in the tests window, or its summary for 0.
    std::function<void(int position)> showQuestionInQuiz;

    void fillWrongAnswers(const NameValueList &wrongAnswers);
    void showCurrentRowInQuiz();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace kolva
