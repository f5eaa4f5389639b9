// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The order for the supplier: the plan as a few lines of text for the
// clipboard, and as one printed page. The page's first section is the sheet
// to hand over: date and time, the seller and supplier lines, per paper the
// copies to buy, the purchase price and the amount to pay, the total to pay,
// and a stopped search's mark. The second, which can be left off, is the
// seller's: the expected profits, the explanation table and the profit chart
// (drawn as vectors on the page).
//
// Data flow: the window gathers a TOrder from the plan its fields show, the
// last run's insight and the order settings (seller, supplier, whether the
// seller's section is printed; kept in the per-user settings and edited in
// a small form, TOrderSettingsDialog); OrderText and PaintOrderPage only
// read it, so the tests render the very page a printer gets (to a PDF).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDialog>

#include "insight/PlanInsight.h"
#include "words/OrderText.h"

class QCheckBox;
class QLineEdit;
class QPaintDevice;

namespace gazety {

// What the seller sets once for every order.
struct TOrderSettings {
  TPartyLines seller, supplier;
  bool profitSection = true;  // print the seller's section
};

// From and to the per-user settings (~/.config/gazety/gazety.conf).
TOrderSettings LoadOrderSettings();
void SaveOrderSettings(const TOrderSettings& settings);

struct TOrder {
  QDateTime when;
  TOrderFigures figures;
  bool profitSection = true;
  std::vector<std::string> paperNames;          // from the captions
  std::shared_ptr<const TPlanInsight> insight;  // the plan's own; null: no table, no chart
  std::string separator = ",";
};

// The clipboard's text (words/OrderText.h), the profits included.
std::string OrderText(const TOrder& order);

// Paints the order on one page of `device` (a printer, a PDF writer, or an
// image of a page's proportions).
void PaintOrderPage(QPaintDevice& device, const TOrder& order);

// «Реквизиты заказа»: the seller's and the supplier's name, kiosk and phone,
// and whether the seller's section is printed.
class TOrderSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TOrderSettingsDialog(QWidget* parent = nullptr);
  TOrderSettings Settings() const;
  void SetSettings(const TOrderSettings& settings);

  QLineEdit* SellerName;
  QLineEdit* SellerKiosk;
  QLineEdit* SellerPhone;
  QLineEdit* SupplierName;
  QLineEdit* SupplierKiosk;
  QLineEdit* SupplierPhone;
  QCheckBox* ProfitSection;
};

}  // namespace gazety
