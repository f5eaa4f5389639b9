// The order for the supplier: the plan as a few lines of text for the
// clipboard, and as one printed page (date and time; the three papers with
// the quantity to buy and the expected profit; the total; then the
// explanation table and the profit chart).
//
// Data flow: the window gathers a TOrder from its captions, its result
// fields and the last run's insight; OrderText and PaintOrderPage only read
// it, so the tests render the very page a printer gets (to a PDF).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QDateTime>

#include "command/FieldTable.h"
#include "insight/PlanInsight.h"

class QPainter;
class QPaintDevice;

namespace gazety {

struct TOrder {
  QDateTime when;
  std::vector<std::string> paperNames;                    // from the captions
  std::array<std::string, kPapers> quantities, profits;   // the result fields' texts
  std::string total;
  std::shared_ptr<const TPlanInsight> insight;            // null: no table, no chart
  std::string separator = ",";
};

// One line per paper, then the total:
//   "известия: 20 шт., прибыль 10\n" ... "итого: 37,3920021057129\n"
std::string OrderText(const TOrder& order);

// Paints the order on one page of `device` (a printer, a PDF writer, or an
// image of a page's proportions).
void PaintOrderPage(QPaintDevice& device, const TOrder& order);

}  // namespace gazety
