// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the screenshots type in as a seller would (app/Screenshots): the
// order's seller and supplier, and the papers renamed to names of their own.
#pragma once

#include <string_view>

namespace gazety {

inline constexpr std::string_view kSampleSellerName = "Иванова";
inline constexpr std::string_view kSampleSellerKiosk = "киоск у метро";
inline constexpr std::string_view kSampleSellerPhone = "+7 900 000-00-00";
inline constexpr std::string_view kSampleSupplierName = "Союзпечать";
// Papers 1 and 3 renamed; paper 2 keeps its own name.
inline constexpr std::string_view kSamplePaperName1 = "Коммерсант";
inline constexpr std::string_view kSamplePaperName3 = "Московский комсомолец";

}  // namespace gazety
