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
class TForm_TESTY_Bledy : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_TESTY_Bledy(AppContext &context, QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;
    QTableWidget *SG = nullptr;
    // Shows the question at a position in the tests window, or its summary for 0.
    std::function<void(int position)> showRowInTests;

    void FillWrongAnswers(const NameValueList &wrongAnswers);
    void ShowRowInTests();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace kolva
