/*
 * Fills an info window with texts and links from the configuration, placed at fixed positions. A
 * web link opens its own text as the address, while the e-mail link first has a mailto address
 * built around it; both end in openAddress.
 */
#include "publisherwindow.h"

#include "appcontext.h"
#include "linklabel.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace kolva {

namespace {

QLabel *staticLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(13);
    label->setFont(f);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Comes after the font is set, as the size depends on it; callers only move the label
    // afterwards.
    label->adjustSize();
    return label;
}

} // namespace

PublisherWindow::PublisherWindow(AppContext &context, QWidget *parent)
    : InfoWindow(tr("Wydawca"), QStringLiteral(":/art/wydawca.png"), QSize(480, 479), context.seams.shell, parent)
{
    setObjectName(QStringLiteral("PublisherWindow"));
    // Tops of the text rows, with a wider gap after the second. The loop's bound must change
    // together with this array.
    const int textRows[] = {72, 94, 157, 181, 205};
    for (int i = 0; i < 5; ++i) {
        QLabel *label = staticLabel(context.config.publisherTexts.value(i), this);
        label->move(96, textRows[i]);
        companyLabels.append(label);
    }
    for (int i = 0; i < 4; ++i) {
        auto *label = new LinkLabel(context.config.publisherLinks.value(i), 13, false, this);
        // Names count from 1 while the index counts from 0: webLink1 sits at 264 and webLink4 at
        // 324.
        label->setObjectName(QStringLiteral("webLink%1").arg(i + 1));
        label->move(96, 264 + 20 * i);
        connect(label, &LinkLabel::clicked, this, [this, label] { openLink(label); });
        webLabels.append(label);
    }
    emailCaption = staticLabel(tr("email:"), this);
    emailCaption->setObjectName(QStringLiteral("emailCaption"));
    emailCaption->move(96, 360);
    emailLink = new LinkLabel(context.config.publisherEmail, 13, true, this);
    emailLink->setObjectName(QStringLiteral("emailLink"));
    emailLink->move(144, 360);
    connect(emailLink, &LinkLabel::clicked, this, &PublisherWindow::writeEmail);
    closeButton->setGeometry(144, 434, 193, 25);
}

void PublisherWindow::openLink(LinkLabel *label)
{
    openAddress(label->text());
}

void PublisherWindow::writeEmail()
{
    QUrl message;
    message.setScheme(QStringLiteral("mailto"));
    message.setPath(emailLink->text());
    QUrlQuery subject;
    subject.addQueryItem(QStringLiteral("subject"), QStringLiteral("Program KOLVA"));
    message.setQuery(subject);
    // Full encoding makes the subject's space "%20", so the address stays one valid URL.
    openAddress(message.toString(QUrl::FullyEncoded));
}

} // namespace kolva
