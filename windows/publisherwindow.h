#pragma once

#include "infowindow.h"

#include <QVector>

class QLabel;

namespace kolva {

struct AppContext;
class LinkLabel;

// "Wydawca": the publisher's picture, company texts, four web addresses and an e-mail address.
class PublisherWindow : public InfoWindow
{
    Q_OBJECT
public:
    PublisherWindow(AppContext &context, QWidget *parent = nullptr);

    QVector<QLabel *> companyLabels;
    QVector<LinkLabel *> webLabels;
    QLabel *emailCaption = nullptr;
    LinkLabel *emailLink = nullptr;

    void openLink(LinkLabel *label);
    void writeEmail();
};

} // namespace kolva
