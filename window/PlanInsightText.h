// The Russian texts of a plan's insight, shared by the tooltips of the
// result fields and the details window: each fact of a paper's explanation
// as one line (label, value, unit), the near-optimal ranges, and the chart's
// tick labels. Numbers go through the project's decimal output with the
// window's separator. No Qt here: plain UTF-8 strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PlanInsight.h"

namespace gazety {

struct TInsightLine {
  std::string label;  // "продано своим покупателям"
  std::string value;  // "17,7000007629395"
  std::string unit;   // "шт.", "%" or ""
};

// The explanation of one paper, in the order the tooltip and the table show it.
std::vector<TInsightLine> PaperInsightLines(const TPaperExplanation& paper, std::string_view separator);

// The tooltip of NCountk and MPDk: the paper's name and quantity, then its lines.
std::string PaperTooltip(const std::string& paperName, const TPaperExplanation& paper,
                         std::string_view separator);

// What "near-optimal" means for this insight, e.g.
// "итого не ниже 37,0180...: в пределах 1 % от лучшего, закупки других газет те же".
std::string ToleranceInsightText(const TPlanInsight& insight, std::string_view separator);

// The tooltip of `total`: its full text and the three near-optimal ranges.
std::string TotalTooltip(const std::vector<std::string>& paperNames, const TPlanInsight& insight,
                         std::string_view separator);

// A chart tick value mantissa x 10^exponent written exactly in decimal
// ("-2,5" for -25, -1 under ","), without going through a binary fraction.
std::string TickText(long long mantissa, int exponent, std::string_view separator);

}  // namespace gazety
