#include "command/CalculateCommand.h"

#include "command/FieldNames.h"
#include "numeric/FloatStore.h"
#include "numeric/NumberText.h"
#include "engine/Scenario.h"

namespace gazety {

const char* const InvalidShareMessage =
    "Неверное значение для\nлояльности покупателей!\n\nвведите значение [0;100]";
const char* const InvalidShareCaption = " Информация";

namespace {

float ReadPrice(const TFieldSet& fields, const std::string& name, const std::string& separator) {
  return StoreSingle(DecimalFromText(fields.Text(name), separator));
}

std::int32_t ReadWhole(const TFieldSet& fields, const std::string& name) {
  return IntegerFromText(fields.Text(name));
}

// Writes each reported plan into the result fields and moves the bar.
class TFieldWriter : public TSearchObserver {
 public:
  TFieldWriter(TFieldSet& fields, const std::string& separator, TRunRecord* record)
      : fields_(fields), separator_(separator), record_(record) {}

  void OnProgress(std::int32_t x1) override { fields_.SetProgressPosition(x1); }

  void OnImprovement(const TPlanResult& r) override {
    fields_.SetText("NCount1", IntegerToText(r.x[0]));
    fields_.SetText("NCount2", IntegerToText(r.x[1]));
    fields_.SetText("NCount3", IntegerToText(r.x[2]));
    fields_.SetText("MPD1", DecimalToText(r.profit[0], separator_));
    fields_.SetText("MPD2", DecimalToText(r.profit[1], separator_));
    fields_.SetText("MPD3", DecimalToText(r.profit[2], separator_));
    fields_.SetText("total", DecimalToText(r.total, separator_));
    if (record_ != nullptr) record_->plan = r;
  }

 private:
  TFieldSet& fields_;
  const std::string& separator_;
  TRunRecord* record_;
};

}  // namespace

TCommandOutcome CalculateCommand(TFieldSet& fields, const TCommandOptions& options) {
  const std::string& sep = options.separator;

  TScenario scenario;
  scenario.share = ShareFromPercent(DecimalFromText(fields.Text("slu4ij"), sep));
  if (!ShareInRange(scenario.share)) {
    fields.ShowMessage(InvalidShareMessage, InvalidShareCaption);
    return TCommandOutcome::ShareRejected;
  }

  for (int k = 0; k < kPapers; ++k) {
    TPaperInput& paper = scenario.paper[k];
    paper.pok = ReadPrice(fields, PriceFieldName("pok", k + 1), sep);
    paper.prod = ReadPrice(fields, PriceFieldName("prod", k + 1), sep);
    paper.muk = ReadPrice(fields, PriceFieldName("muk", k + 1), sep);
  }
  for (int k = 0; k < kPapers; ++k) {
    for (int i = 0; i < kLevels; ++i) scenario.paper[k].shtuk[i] = ReadWhole(fields, LevelFieldName("shtuk", k + 1, i + 1));
  }
  for (int k = 0; k < kPapers; ++k) {
    for (int i = 0; i < kLevels; ++i) scenario.paper[k].dnej[i] = ReadWhole(fields, LevelFieldName("dnej", k + 1, i + 1));
  }

  const TPreparedScenario prepared = PrepareDemand(scenario);
  if (options.record != nullptr) options.record->scenario = prepared;
  fields.SetProgressMax(prepared.searchBound);

  TFieldWriter writer(fields, sep, options.record);
  TSearchOptions searchOptions;
  searchOptions.stop = options.stop;
  searchOptions.threads = options.threads;
  const TSearchEnd end = SearchBestPlan(prepared, writer, searchOptions);
  return end == TSearchEnd::Completed ? TCommandOutcome::Completed : TCommandOutcome::Stopped;
}

}  // namespace gazety
