// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/DesktopIdentity.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resource lives in a static library: register it by hand (a global
// function, as Q_INIT_RESOURCE must not be called inside a namespace).
static void InitDesktopIdentityResource() { Q_INIT_RESOURCE(DesktopIdentity); }

namespace gazety {

namespace {

constexpr const char* kIconResource = ":/gazety/gazety.svg";

}  // namespace

QString ApplicationId() { return QStringLiteral(GAZETY_APP_ID); }

QIcon ApplicationIcon() {
  InitDesktopIdentityResource();
  QSvgRenderer renderer{QString::fromLatin1(kIconResource)};
  QIcon icon;
  if (!renderer.isValid()) return icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void ApplyDesktopIdentity() {
  QGuiApplication::setDesktopFileName(ApplicationId());
  QGuiApplication::setWindowIcon(ApplicationIcon());
}

}  // namespace gazety
