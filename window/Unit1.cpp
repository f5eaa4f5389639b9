#include "window/Unit1.h"

#include <chrono>
#include <exception>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QShortcut>

#include "window/AccessibleNames.h"
#include "window/ErrorBox.h"
#include "command/FieldNames.h"
#include "window/LocaleSeparator.h"
#include "window/MessageBox.h"
#include "window/ProgressBar.h"

namespace gazety {

TForm1* Form1 = nullptr;

namespace {

// How long a click waits for its run before the window shows the running
// state; the start-up scenario takes a few milliseconds.
constexpr std::chrono::milliseconds kInstantRun{100};

constexpr auto kLabel = TControlKind::Label;
constexpr auto kEdit = TControlKind::Edit;
constexpr auto kButton = TControlKind::Button;
constexpr auto kBar = TControlKind::ProgressBar;

// kind, name, left, top, width, height, caption, font height (0: the form's
// 11 px), bold. Edit fields have no caption here: their start-up texts come
// from DefaultFieldText with the decimal separator in force.
constexpr TControlDescription kControls[] = {
    // Paper 1.
    {kLabel, "gazeta_1", 8, 8, 84, 24, "известия", 19},
    {kLabel, "Label1", 8, 32, 36, 20, "цена", 16},
    {kLabel, "Label5", 80, 32, 43, 20, "спрос", 16},
    {kLabel, "Label2", 8, 56, 41, 13, "покупка"},
    {kLabel, "Label7", 80, 56, 24, 13, "штук"},
    {kLabel, "Label6", 128, 56, 24, 13, "дней"},
    {kEdit, "pok1", 8, 72, 49, 19, nullptr},
    {kLabel, "Label3", 8, 96, 44, 13, "продажа"},
    {kEdit, "prod1", 8, 112, 49, 19, nullptr},
    {kLabel, "Label4", 8, 136, 29, 13, "сдача"},
    {kEdit, "muk1", 8, 152, 49, 19, nullptr},
    {kEdit, "shtuk1_1", 80, 72, 33, 19, nullptr},
    {kEdit, "dnej1_1", 128, 72, 33, 19, nullptr},
    {kEdit, "shtuk1_2", 80, 96, 33, 19, nullptr},
    {kEdit, "dnej1_2", 128, 96, 33, 19, nullptr},
    {kEdit, "shtuk1_3", 80, 120, 33, 19, nullptr},
    {kEdit, "dnej1_3", 128, 120, 33, 19, nullptr},
    {kEdit, "shtuk1_4", 80, 144, 33, 19, nullptr},
    {kEdit, "dnej1_4", 128, 144, 33, 19, nullptr},
    {kEdit, "shtuk1_5", 80, 168, 33, 19, nullptr},
    {kEdit, "dnej1_5", 128, 168, 33, 19, nullptr},
    {kEdit, "shtuk1_6", 80, 192, 33, 19, nullptr},
    {kEdit, "dnej1_6", 128, 192, 33, 19, nullptr},
    {kLabel, "Label11", 8, 224, 52, 13, "закупок/д"},
    {kLabel, "Label28", 72, 224, 92, 13, "прибыль <max>", 0, true},
    {kEdit, "NCount1", 8, 240, 57, 19, nullptr},
    {kEdit, "MPD1", 88, 240, 57, 19, nullptr},
    // Paper 2.
    {kLabel, "gazeta_2", 184, 8, 65, 24, "правда", 19},
    {kLabel, "Label8", 184, 32, 36, 20, "цена", 16},
    {kLabel, "Label16", 256, 32, 43, 20, "спрос", 16},
    {kLabel, "Label18", 184, 56, 41, 13, "покупка"},
    {kLabel, "Label22", 256, 56, 24, 13, "штук"},
    {kLabel, "Label21", 304, 56, 24, 13, "дней"},
    {kEdit, "pok2", 184, 72, 49, 19, nullptr},
    {kLabel, "Label19", 184, 96, 44, 13, "продажа"},
    {kEdit, "prod2", 184, 112, 49, 19, nullptr},
    {kLabel, "Label20", 184, 136, 29, 13, "сдача"},
    {kEdit, "muk2", 184, 152, 49, 19, nullptr},
    {kEdit, "shtuk2_1", 256, 72, 33, 19, nullptr},
    {kEdit, "dnej2_1", 304, 72, 33, 19, nullptr},
    {kEdit, "shtuk2_2", 256, 96, 33, 19, nullptr},
    {kEdit, "dnej2_2", 304, 96, 33, 19, nullptr},
    {kEdit, "shtuk2_3", 256, 120, 33, 19, nullptr},
    {kEdit, "dnej2_3", 304, 120, 33, 19, nullptr},
    {kEdit, "shtuk2_4", 256, 144, 33, 19, nullptr},
    {kEdit, "dnej2_4", 304, 144, 33, 19, nullptr},
    {kEdit, "shtuk2_5", 256, 168, 33, 19, nullptr},
    {kEdit, "dnej2_5", 304, 168, 33, 19, nullptr},
    {kEdit, "shtuk2_6", 256, 192, 33, 19, nullptr},
    {kEdit, "dnej2_6", 304, 192, 33, 19, nullptr},
    {kLabel, "Label9", 184, 224, 52, 13, "закупок/д"},
    {kLabel, "Label12", 248, 224, 92, 13, "прибыль <max>", 0, true},
    {kEdit, "NCount2", 184, 240, 57, 19, nullptr},
    {kEdit, "MPD2", 264, 240, 57, 19, nullptr},
    // Paper 3.
    {kLabel, "gazeta_3", 360, 8, 94, 24, "SPID-инфо", 19},
    {kLabel, "Label15", 360, 32, 36, 20, "цена", 16},
    {kLabel, "Label17", 432, 32, 43, 20, "спрос", 16},
    {kLabel, "Label25", 360, 56, 41, 13, "покупка"},
    {kLabel, "Label24", 432, 56, 24, 13, "штук"},
    {kLabel, "Label23", 480, 56, 24, 13, "дней"},
    {kEdit, "pok3", 360, 72, 49, 19, nullptr},
    {kLabel, "Label26", 360, 96, 44, 13, "продажа"},
    {kEdit, "prod3", 360, 112, 49, 19, nullptr},
    {kLabel, "Label27", 360, 136, 29, 13, "сдача"},
    {kEdit, "muk3", 360, 152, 49, 19, nullptr},
    {kEdit, "shtuk3_1", 432, 72, 33, 19, nullptr},
    {kEdit, "dnej3_1", 479, 72, 33, 19, nullptr},
    {kEdit, "shtuk3_2", 432, 96, 33, 19, nullptr},
    {kEdit, "dnej3_2", 479, 96, 33, 19, nullptr},
    {kEdit, "shtuk3_3", 432, 120, 33, 19, nullptr},
    {kEdit, "dnej3_3", 479, 120, 33, 19, nullptr},
    {kEdit, "shtuk3_4", 432, 144, 33, 19, nullptr},
    {kEdit, "dnej3_4", 479, 144, 33, 19, nullptr},
    {kEdit, "shtuk3_5", 432, 168, 33, 19, nullptr},
    {kEdit, "dnej3_5", 479, 168, 33, 19, nullptr},
    {kEdit, "shtuk3_6", 432, 192, 33, 19, nullptr},
    {kEdit, "dnej3_6", 479, 192, 33, 19, nullptr},
    {kLabel, "Label10", 360, 224, 52, 13, "закупок/д"},
    {kLabel, "Label13", 420, 224, 92, 13, "прибыль <max>", 0, true},
    {kEdit, "NCount3", 360, 240, 57, 19, nullptr},
    {kEdit, "MPD3", 439, 240, 58, 19, nullptr},
    // Below the paper blocks.
    {kLabel, "Label14", 8, 268, 153, 13, "в отсутствии любимой газеты"},
    {kLabel, "Label29", 8, 279, 150, 13, "покупаяют другую с вер-стью"},
    {kEdit, "slu4ij", 168, 272, 25, 19, nullptr},
    {kLabel, "Label30", 200, 272, 14, 20, "%", 16},
    {kButton, "Button2", 224, 272, 113, 17, "<max> за T", 13},
    {kLabel, "Label31", 360, 264, 57, 24, "итого:", 19},
    {kEdit, "total", 424, 264, 73, 30, nullptr, 19},
    {kBar, "ProgressBar1", 8, 304, 505, 16, nullptr, 0, false, 50},
};

constexpr const char* kTabOrder[] = {
    "pok1", "prod1", "muk1",
    "shtuk1_1", "dnej1_1", "shtuk1_2", "dnej1_2", "shtuk1_3", "dnej1_3",
    "shtuk1_4", "dnej1_4", "shtuk1_5", "dnej1_5", "shtuk1_6", "dnej1_6",
    "Button2", "NCount1",
    "pok2", "prod2", "muk2", "pok3", "prod3", "muk3",
    "shtuk2_1", "shtuk2_2", "shtuk2_3", "shtuk2_4", "shtuk2_5", "shtuk2_6",
    "dnej2_1", "dnej2_2", "dnej2_3", "dnej2_4", "dnej2_5", "dnej2_6",
    "dnej3_1", "dnej3_2", "dnej3_3", "dnej3_4", "dnej3_5", "dnej3_6",
    "shtuk3_1", "shtuk3_2", "shtuk3_3", "shtuk3_4", "shtuk3_5", "shtuk3_6",
    "MPD1", "NCount2", "NCount3", "MPD2", "MPD3", "slu4ij", "ProgressBar1", "total",
};

// Caption: 43 spaces, then the letters of the word each followed by a space.
constexpr TFormDescription kForm1 = {
    "Form1",
    "                                           г а з е т ы ",
    193, 127,
    514, 327,
    "MS Sans Serif", 11,
    kControls,
    kTabOrder,
};

// An edit shows the start of its text, as a fresh field does.
void SetFieldText(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : TForm(kForm1, parent),
      Button2(Button("Button2")),
      ProgressBar1(ProgressBar("ProgressBar1")),
      separator_(LocaleDecimalSeparator()),
      showMessage_([this](const std::string& text, const std::string& caption) {
        ShowMessageBox(this, text, caption);
      }),
      showError_([](const std::string& message) { ShowErrorBox(nullptr, message); }) {
  for (std::string_view name : kEditFieldNames) {
    SetFieldText(Edit(name), QString::fromStdString(DefaultFieldText(name, separator_)));
  }
  ApplyAccessibleNames(*this, kForm1.controls);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] {
    if (run_) run_->Stop();
  });
}

// The worker must not outlive the window.
TForm1::~TForm1() { run_.reset(); }

void TForm1::Button2Click() {
  if (run_) return;
  try {
    TCalculationRun::TInputs inputs;
    for (std::string_view name : kInputFieldNames) inputs.emplace(name, Edit(name)->text().toStdString());
    run_ = std::make_unique<TCalculationRun>(std::move(inputs), separator_, 0, [this] {
      QMetaObject::invokeMethod(this, &TForm1::DeliverReport, Qt::QueuedConnection);
    });
    if (run_->WaitFinished(kInstantRun)) {
      DeliverReport();
      return;
    }
    SetRunning(true);
  } catch (...) {
    ReportFailure(std::current_exception());
  }
}

void TForm1::DeliverReport() {
  if (!run_) return;  // a notification that arrived after its run was shown
  try {
    TRunReport report = run_->TakeReport();
    ApplyReport(report);
    if (!report.finished) return;
    run_.reset();
    SetRunning(false);
    if (report.message) showMessage_(report.message->text, report.message->caption);
    if (report.failure) ReportFailure(report.failure);
  } catch (...) {
    ReportFailure(std::current_exception());
  }
}

void TForm1::ApplyReport(const TRunReport& report) {
  for (const auto& [name, text] : report.texts) SetFieldText(Edit(name), QString::fromStdString(text));
  // A run sets the maximum once, before any position.
  if (report.progressMax) ProgressBar1->SetMax(*report.progressMax);
  if (report.progressPosition) ProgressBar1->SetPosition(*report.progressPosition);
}

void TForm1::StopRun() {
  if (!run_) return;
  run_->Stop();
  run_.reset();
  SetRunning(false);
}

void TForm1::SetRunning(bool running) {
  if (running) focusBeforeRun_ = QApplication::focusWidget();
  for (std::string_view name : kInputFieldNames) Edit(name)->setEnabled(!running);
  // The result fields stay readable but are not typed into while written.
  for (std::string_view name : kResultFieldNames) Edit(name)->setReadOnly(running);
  Button2->setEnabled(!running);
  if (!running && focusBeforeRun_ && focusBeforeRun_->window() == this && isActiveWindow()) {
    focusBeforeRun_->setFocus(Qt::OtherFocusReason);
  }
}

void TForm1::ReportFailure(const std::exception_ptr& failure) {
  if (showError_) showError_(ExceptionMessage(failure));
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) separator_ = LocaleDecimalSeparator();
  TForm::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  StopRun();
  TForm::closeEvent(event);
}

}  // namespace gazety
