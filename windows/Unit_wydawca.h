#pragma once

#include "infowindow.h"

#include <QVector>

class QLabel;

namespace kolva {

struct AppContext;
class LinkLabel;

// "Wydawca": the publisher's picture, company texts, four web addresses and an e-mail address.
class TForm_Wydawca : public InfoWindow
{
    Q_OBJECT
public:
    TForm_Wydawca(AppContext &context, QWidget *parent = nullptr);

    QVector<QLabel *> companyLabels;
    QVector<LinkLabel *> webLabels;
    QLabel *Label12 = nullptr;
    LinkLabel *Label13 = nullptr;

    void Label_Link_OnClick(LinkLabel *label);
    void Label_Email_OnClick();
};

} // namespace kolva
