// The Calculate command over memory fields: reading order, the percentage
// message, failures and the result texts.
#include <gtest/gtest.h>

#include "CalculateCommand.h"
#include "Exceptions.h"
#include "FieldSet.h"

namespace gazety {
namespace {

TEST(Command, DefaultsUnderComma) {
  TMemoryFieldSet f(",");
  EXPECT_EQ(CalculateCommand(f, {","}), TCommandOutcome::Completed);
  EXPECT_EQ(f.ProgressMax(), 50);
  EXPECT_EQ(f.ProgressPosition(), 50);
  EXPECT_EQ(f.Text("NCount1"), "20");
  EXPECT_EQ(f.Text("NCount2"), "15");
  EXPECT_EQ(f.Text("NCount3"), "20");
  EXPECT_EQ(f.Text("MPD1"), "10");
  EXPECT_EQ(f.Text("MPD2"), "7,39200067520142");
  EXPECT_EQ(f.Text("MPD3"), "20");
  EXPECT_EQ(f.Text("total"), "37,3920021057129");
  EXPECT_EQ(f.MessageCount(), 0);
}

}  // namespace
}  // namespace gazety
