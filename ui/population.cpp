#include "ui/population.h"

#include "patterns/extension.h"
#include "patterns/patternfile.h"
#include "ui/filedialog.h"
#include "ui/formfont.h"
#include "ui/messages.h"
#include "view/populationchart.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

PopulationSeries populationSeries;
TPopulation_Form *Population_Form = nullptr;

void FollowPopulation(const Statistics &statistics)
{
    if (populationSeries.Follow(statistics) && Population_Form)
        Population_Form->SeriesChanged();
}

namespace {

// The chart, painted whole on every paint.
class ChartView : public QWidget {
public:
    ChartView(const PopulationSeries &series, QWidget *parent) : QWidget(parent), series_(series)
    {
        setAttribute(Qt::WA_OpaquePaintEvent); // the chart covers it
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize minimumSizeHint() const override { return PopulationChartMinimumSize(fontMetrics()); }
    QSize sizeHint() const override { return minimumSizeHint().expandedTo(QSize(480, 280)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        chart_.Paint(painter, rect(), series_, palette());
    }

private:
    const PopulationSeries &series_;
    PopulationChart chart_;
};

} // namespace

TPopulation_Form::TPopulation_Form(const PopulationSeries &series, QWidget *parent)
    : QWidget(parent, Qt::Tool), series_(series)
{
    Population_Form = this;
    setWindowTitle(QStringLiteral("Population"));
    setFont(FormFont());

    Chart = new ChartView(series_, this);
    SaveCsv_Button = new QPushButton(QStringLiteral("Save CSV..."), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveCsv_Button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Chart, 1);
    layout->addLayout(buttons);
    resize(sizeHint());

    RepaintTimer = new QTimer(this);
    RepaintTimer->setSingleShot(true);
    RepaintTimer->setInterval(RepaintDelay);
    connect(RepaintTimer, &QTimer::timeout, Chart, qOverload<>(&QWidget::update));
    // Its dialog is built when first shown.
    SaveCsv = new FileDialog(this, QFileDialog::AcceptSave, {QStringLiteral("CSV files (*.csv)")},
                             QStringLiteral("population"));
    connect(SaveCsv_Button, &QPushButton::clicked, this, [this] { RunCommand([this] { SaveCsvClick(); }); });
}

void TPopulation_Form::PlaceUnder(const QRect &above)
{
    // Room for the title bar of the window above.
    QRect place(QPoint(above.left(), above.bottom() + 40), sizeHint());
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        place.setWidth(std::max(minimumSizeHint().width(), std::min(place.width(), area.right() - place.left() + 1)));
        place.moveRight(std::min(place.right(), area.right()));
        place.moveBottom(std::min(place.bottom(), area.bottom()));
        place.moveTopLeft(QPoint(std::max(place.left(), area.left()), std::max(place.top(), area.top())));
    }
    setGeometry(place);
}

void TPopulation_Form::SeriesChanged()
{
    // Hidden, it is painted whole when shown again.
    if (isVisible() && !RepaintTimer->isActive())
        RepaintTimer->start();
}

void TPopulation_Form::SaveCsvClick()
{
    if (!SaveCsv->Execute() || SaveCsv->fileName.isEmpty())
        return;
    const std::string path = WithExtension(QFile::encodeName(SaveCsv->fileName).toStdString(), ".csv");
    WriteFileText(path, series_.Csv());
}
