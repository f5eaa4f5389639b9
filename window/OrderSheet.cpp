// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/OrderSheet.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>

#include "numeric/NumberText.h"
#include "words/PageText.h"
#include "words/PlanInsightText.h"
#include "words/WindowText.h"
#include "window/ProfitChart.h"

namespace gazety {

namespace {

// The page is laid out in units of a page kLogicalWidth wide.
constexpr double kLogicalWidth = 800.0;
// Blank on each side in the same units, so rows and rules run from 40 to 760, 720 units wide.
constexpr double kMargin = 40.0;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Sizes count in units of the 800-wide page, not device pixels: the painter's scale enlarges them
// with everything else. A fraction is cut off by the cast.
void SetFont(QPainter& painter, double pixels, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(static_cast<int>(pixels));
  font.setBold(bold);
  painter.setFont(font);
}

// Draws one row of cells from `top`, the first left-aligned, the others
// right-aligned in their columns; returns the row's bottom.
double Row(QPainter& painter, double top, const std::vector<double>& columnLefts, double right,
           const std::vector<QString>& cells) {
  // The height comes from the painter's current font, so SetFont must run before Row; 4 units of
  // air are added.
  const double height = QFontMetricsF(painter.font()).height() + 4;
  for (std::size_t i = 0; i < cells.size() && i < columnLefts.size(); ++i) {
    const double left = columnLefts[i];
    // A cell stops 8 units short of the next column so neighbours never touch; the last one runs
    // to the right margin. With columns 40, 300, 460, 620 the first cell spans 40 to 292 and the
    // last 620 to 760.
    const double end = i + 1 < columnLefts.size() ? columnLefts[i + 1] - 8 : right;
    const QRectF cell(left, top, end - left, height);
    painter.drawText(cell, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, cells[i]);
  }
  return top + height;
}

// Wrapped text across the page; returns its bottom.
double Paragraph(QPainter& painter, double top, double right, const QString& text) {
  // The height of 1000 is only headroom for wrapping; the caller moves down by the height the
  // wrapped text really takes.
  const QRectF box(kMargin, top, right - kMargin, 1000);
  const QRectF used = painter.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, text);
  painter.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, text);
  return top + used.height() + 4;
}

// Loading and saving both open the store here, so they cannot drift apart to different places.
QSettings OrderSettingsStore() { return QSettings(QStringLiteral("gazety"), QStringLiteral("gazety")); }

}  // namespace

// A key not stored yet reads as an empty string, and the seller's section defaults to printed, so
// a first start gives blank parties and a full page.
TOrderSettings LoadOrderSettings() {
  QSettings settings = OrderSettingsStore();
  const auto text = [&](const char* key) { return settings.value(key).toString().toStdString(); };
  TOrderSettings order;
  order.seller = {text("order/sellerName"), text("order/sellerKiosk"), text("order/sellerPhone")};
  order.supplier = {text("order/supplierName"), text("order/supplierKiosk"), text("order/supplierPhone")};
  order.profitSection = settings.value("order/profitSection", true).toBool();
  return order;
}

// The keys must match those LoadOrderSettings reads. QSettings writes pending changes out at the
// latest when the local object is destroyed on return.
void SaveOrderSettings(const TOrderSettings& order) {
  QSettings settings = OrderSettingsStore();
  const auto set = [&](const char* key, const std::string& value) {
    settings.setValue(key, QString::fromStdString(value));
  };
  set("order/sellerName", order.seller.name);
  set("order/sellerKiosk", order.seller.kiosk);
  set("order/sellerPhone", order.seller.phone);
  set("order/supplierName", order.supplier.name);
  set("order/supplierKiosk", order.supplier.kiosk);
  set("order/supplierPhone", order.supplier.phone);
  settings.setValue("order/profitSection", order.profitSection);
}

// The profits go in whatever order.profitSection says; that switch governs the printed page alone.
std::string OrderText(const TOrder& order) { return OrderText(order.figures, order.separator, true); }

// Works down the page with y as the cursor: each Row or Paragraph takes the current y and returns
// the next free one. Font and pen are painter state, so every block sets what it needs before
// drawing.
void PaintOrderPage(QPaintDevice& device, const TOrder& order) {
  QPainter painter(&device);
  // One factor for both axes keeps proportions. A device 1600 wide and 2200 high gives scale 2 and
  // a logical page 800 by 1100, so only the page height varies between paper shapes.
  const double scale = device.width() / kLogicalWidth;
  painter.scale(scale, scale);
  const double pageHeight = device.height() / scale;
  const double right = kLogicalWidth - kMargin;
  const TOrderFigures& f = order.figures;
  const std::string& sep = order.separator;
  painter.setPen(Qt::black);

  double y = kMargin;
  SetFont(painter, 22, true);
  y = Row(painter, y, {kMargin}, right, {Q(kOrderTitle)});
  SetFont(painter, 13);
  // The locale is fixed, so the month's name comes out in Russian whatever the system's language.
  y = Row(painter, y, {kMargin}, right,
          {QLocale(QLocale::Russian, QLocale::Russia).toString(order.when, QStringLiteral("d MMMM yyyy, HH:mm"))});
  for (const auto& [role, party] : {std::pair{kSellerRole, &f.seller}, std::pair{kSupplierRole, &f.supplier}}) {
    const std::string line = PartyLine(role, *party);
    // A party with an empty line takes no row, so the order moves up instead of leaving a gap.
    if (!line.empty()) y = Row(painter, y, {kMargin}, right, {Q(line)});
  }
  y += 12;

  // The order itself: what to buy and what it costs.
  SetFont(painter, 15, true);
  const std::vector<double> orderColumns = {kMargin, 300, 460, 620};
  y = Row(painter, y, orderColumns, right,
          {Q(kOrderPaperHeading), Q(kOrderCopiesHeading), Q(kOrderPriceHeading), Q(kOrderAmountHeading)});
  painter.drawLine(QPointF(kMargin, y), QPointF(right, y));
  SetFont(painter, 15);
  for (int k = 0; k < kPapers; ++k) {
    // The amount is worked out per paper in kopecks from its copies and price, and shown with the
    // order's own decimal separator.
    y = Row(painter, y, orderColumns, right,
            {Q(f.names[k]), Q(IntegerToText(f.copies[k])), Q(MoneyText(f.price[k], sep)),
             Q(KopecksText(KopecksToPay(f.copies[k], f.price[k]), sep))});
  }
  painter.drawLine(QPointF(kMargin, y), QPointF(right, y));
  SetFont(painter, 15, true);
  // The two empty cells hold their columns, so that the total lands in the fourth, under the
  // amounts.
  y = Row(painter, y, orderColumns, right,
          {Q(kOrderTotalLabel), QString(), QString(), Q(KopecksText(TotalKopecksToPay(f), sep))});
  if (f.reach.stopped) {
    y += 8;
    painter.setPen(QColor(160, 0, 0));
    SetFont(painter, 13, true);
    y = Paragraph(painter, y, right, Q(StoppedOrderText(f.reach)));
    // Back to black, or the rows that follow would be dark red too.
    painter.setPen(Qt::black);
  }
  y += 16;
  // Without the seller's section the page ends here, with nothing of the profits on it.
  if (!order.profitSection) return;

  // The seller's section.
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  // The dashed line parts the sheet to hand over from the seller's own section.
  painter.drawLine(QPointF(kMargin, y), QPointF(right, y));
  painter.setPen(Qt::black);
  y += 8;
  SetFont(painter, 15, true);
  y = Row(painter, y, {kMargin}, right, {Q(kProfitSectionTitle)});
  SetFont(painter, 13);
  const std::vector<double> profitColumns = {kMargin, 330, 480, 630};
  std::vector<QString> names = {Q(kProfitHeading)};
  // The blank first cell keeps the profits aligned under the papers' names, which start in the
  // second column.
  std::vector<QString> profits = {QString()};
  for (int k = 0; k < kPapers; ++k) {
    names.push_back(Q(f.names[k]));
    profits.push_back(Q(MoneyText(f.profit[k], sep)));
  }
  y = Row(painter, y, profitColumns, right, names);
  y = Row(painter, y, profitColumns, right, profits);
  SetFont(painter, 13, true);
  // Two columns instead of four let the long label run from 40 to 622, while the value still ends
  // at the right margin, in line with the last paper's column.
  y = Row(painter, y, {kMargin, 630}, right, {Q(kProfitTotalLabel), Q(MoneyText(f.total, sep))});
  y += 10;
  // No insight means neither the explanation table nor the chart; the profits above come from the
  // figures alone.
  if (!order.insight) return;

  // The explanation: one row per fact, one column per paper.
  SetFont(painter, 11, true);
  std::vector<QString> header = {Q(kPageDayColumn)};
  for (int k = 0; k < kPapers; ++k) header.push_back(Q(PaperName(order.paperNames, k)));
  y = Row(painter, y, profitColumns, right, header);
  painter.drawLine(QPointF(kMargin, y), QPointF(right, y));
  SetFont(painter, 11);
  std::array<std::vector<TInsightLine>, kPapers> lines;
  for (int k = 0; k < kPapers; ++k) lines[k] = PaperInsightLines(order.insight->explanation.paper[k], sep);
  // Labels and the number of rows come from the first paper's lines; the other papers are matched
  // by index, and one with fewer lines gets a blank cell.
  for (std::size_t i = 0; i < lines[0].size(); ++i) {
    const TInsightLine& first = lines[0][i];
    std::vector<QString> cells = {Q(first.label + (first.unit.empty() ? "" : ", " + first.unit))};
    for (int k = 0; k < kPapers; ++k) cells.push_back(i < lines[k].size() ? Q(lines[k][i].value) : QString());
    y = Row(painter, y, profitColumns, right, cells);
  }
  y += 16;

  // The profit chart in what is left of the page, painted straight onto it.
  const double chartHeight = std::min(360.0, pageHeight - kMargin - y);
  // A chart under 120 units is left out. On a page 1100 high, y = 600 leaves 460, capped to 360; y
  // = 960 leaves 100, so no chart.
  if (chartHeight < 120) return;
  // A widget that is never shown: it serves only to hold the data and size for Paint, which draws
  // with this page's painter. Being a QWidget, it needs a running QApplication.
  TProfitChart chart;
  chart.SetInsight(order.insight, order.paperNames, sep);
  chart.resize(static_cast<int>(right - kMargin), static_cast<int>(chartHeight));
  painter.save();
  // The chart draws from its own origin, so the origin moves to its top left corner first; the
  // clip, set after that, is in the chart's coordinates and keeps it inside its area.
  painter.translate(kMargin, y);
  painter.setClipRect(QRectF(0, 0, chart.width(), chart.height()));
  chart.Paint(painter);
  painter.restore();
}

// Opens with the stored settings already in the fields. OK merely accepts the dialog; the edited
// values are then to be had from Settings().
TOrderSettingsDialog::TOrderSettingsDialog(QWidget* parent)
    : QDialog(parent),
      SellerName(new QLineEdit(this)),
      SellerKiosk(new QLineEdit(this)),
      SellerPhone(new QLineEdit(this)),
      SupplierName(new QLineEdit(this)),
      SupplierKiosk(new QLineEdit(this)),
      SupplierPhone(new QLineEdit(this)),
      ProfitSection(new QCheckBox(Q(kProfitSectionOption), this)) {
  setObjectName("OrderSettingsDialog");
  setWindowTitle(Q(kOrderSettingsCaption) + Q(kProgramName));
  auto* layout = new QVBoxLayout(this);
  // Adding the fields to the form moves them from the dialog to the group box as their parent; the
  // member pointers stay valid as long as the dialog lives.
  const auto group = [&](std::string_view title, QLineEdit* name, QLineEdit* kiosk, QLineEdit* phone) {
    auto* box = new QGroupBox(Q(title), this);
    auto* form = new QFormLayout(box);
    form->addRow(Q(kPartyNameLabel), name);
    form->addRow(Q(kPartyKioskLabel), kiosk);
    form->addRow(Q(kPartyPhoneLabel), phone);
    layout->addWidget(box);
  };
  group(kSellerGroup, SellerName, SellerKiosk, SellerPhone);
  group(kSupplierGroup, SupplierName, SupplierKiosk, SupplierPhone);
  layout->addWidget(ProfitSection);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Comes last because it fills the fields.
  SetSettings(LoadOrderSettings());
}

// Spaces around an entry are dropped, so a field holding only blanks counts as empty.
TOrderSettings TOrderSettingsDialog::Settings() const {
  const auto text = [](const QLineEdit* edit) { return edit->text().trimmed().toStdString(); };
  TOrderSettings settings;
  settings.seller = {text(SellerName), text(SellerKiosk), text(SellerPhone)};
  settings.supplier = {text(SupplierName), text(SupplierKiosk), text(SupplierPhone)};
  settings.profitSection = ProfitSection->isChecked();
  return settings;
}

// Replaces what every field shows, including edits not yet accepted; nothing is stored.
void TOrderSettingsDialog::SetSettings(const TOrderSettings& settings) {
  const auto set = [](QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); };
  set(SellerName, settings.seller.name);
  set(SellerKiosk, settings.seller.kiosk);
  set(SellerPhone, settings.seller.phone);
  set(SupplierName, settings.supplier.name);
  set(SupplierKiosk, settings.supplier.kiosk);
  set(SupplierPhone, settings.supplier.phone);
  ProfitSection->setChecked(settings.profitSection);
}

}  // namespace gazety
