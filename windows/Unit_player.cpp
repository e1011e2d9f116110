#include "Unit_player.h"

namespace kolva {

TForm_Player::TForm_Player(AppContext &, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm_Player"));
}

} // namespace kolva

namespace kolva {

void TForm_Player::Play(const QString &path, const QString &title)
{
    filmPath = path;
    filmTitle = title;
}

} // namespace kolva
