#include "ui/populationwindow.h"

#include "model/simulation.h"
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

PopulationWindow::PopulationWindow(const Simulation &simulation, QWidget *parent)
    : QWidget(parent, Qt::Tool), simulation_(simulation)
{
    setWindowTitle(QStringLiteral("Population"));
    setFont(FormFont());

    chart = new ChartView(simulation_.series(), this);
    saveCsvButton = new QPushButton(QStringLiteral("Save CSV..."), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveCsvButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(chart, 1);
    layout->addLayout(buttons);
    resize(sizeHint());

    repaintTimer = new QTimer(this);
    repaintTimer->setSingleShot(true);
    repaintTimer->setInterval(RepaintDelay);
    connect(repaintTimer, &QTimer::timeout, chart, qOverload<>(&QWidget::update));
    // Its dialog is built when first shown.
    saveCsvDialog = new FileDialog(this, QFileDialog::AcceptSave, {QStringLiteral("CSV files (*.csv)")},
                             QStringLiteral("population"));
    connect(saveCsvButton, &QPushButton::clicked, this, &PopulationWindow::saveCsv);
    connect(&simulation_, &Simulation::seriesChanged, this, &PopulationWindow::scheduleRepaint);
}

void PopulationWindow::placeUnder(const QRect &above)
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

void PopulationWindow::scheduleRepaint()
{
    // Hidden, it is painted whole when shown again.
    if (isVisible() && !repaintTimer->isActive())
        repaintTimer->start();
}

void PopulationWindow::saveCsv()
{
    RunCommand([this] {
        if (!saveCsvDialog->execute() || saveCsvDialog->fileName.isEmpty())
            return;
        const std::string path = WithExtension(QFile::encodeName(saveCsvDialog->fileName).toStdString(), ".csv");
        WriteFileText(path, simulation_.series().Csv());
    });
}
