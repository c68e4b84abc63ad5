#include "oberflaeche/drucker.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>

namespace oberflaeche {

namespace {

constexpr double oberer_rand_mm = 10;

QFont druckschrift(formular::Druckposten::Stil stil) {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(10);
    f.setBold(stil != formular::Druckposten::Stil::Normal);
    f.setUnderline(stil == formular::Druckposten::Stil::Ueberschrift);
    return f;
}

}  // namespace

bool posten_zeichnen(QPagedPaintDevice& geraet, const std::vector<formular::Druckposten>& posten) {
    QPainter p;
    if (!p.begin(&geraet)) return false;
    const double px_pro_mm = geraet.logicalDpiY() / 25.4;
    const double px_pro_mm_x = geraet.logicalDpiX() / 25.4;
    const QFont normal = druckschrift(formular::Druckposten::Stil::Normal);
    const QFontMetricsF mass(normal, &geraet);
    const double zeilenhoehe = mass.lineSpacing();
    const double oben = oberer_rand_mm * px_pro_mm;
    const double seitenhoehe = geraet.height();

    // Lines in order; a line's items are drawn when it is reached.
    int zeile = 0;
    double y = oben;
    for (size_t i = 0; i < posten.size();) {
        const int ziel = posten[i].zeile;
        for (; zeile < ziel; ++zeile) y += zeilenhoehe;
        if (y + zeilenhoehe > seitenhoehe && y > oben) {
            geraet.newPage();
            y = oben;
        }
        for (; i < posten.size() && posten[i].zeile == ziel; ++i) {
            const auto& e = posten[i];
            p.setFont(druckschrift(e.stil));
            p.drawText(QPointF(e.x_mm * px_pro_mm_x, y + QFontMetricsF(p.font(), &geraet).ascent()), e.text);
        }
    }
    return p.end();
}

bool QtDrucker::drucken(const QString& dokumentname, const std::vector<formular::Druckposten>& posten) {
    QPrinter drucker(QPrinter::HighResolution);
    // The print dialog offers the document's name as the name of a PDF file, with what
    // follows its last "." taken for an extension: "V1.00a" would become "V1.pdf". Until
    // the dialog is done the name carries the extension it is to have.
    drucker.setDocName(dokumentname + QStringLiteral(".pdf"));
    bool eingerichtet = false;
    if (einrichten) {
        eingerichtet = einrichten(drucker);
    } else {
        // The dialog's choice holds for this printer object only, not the system default.
        QPrintDialog dialog(&drucker, besitzer());
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        eingerichtet = dialog.exec() == QDialog::Accepted;
    }
    if (!eingerichtet) return false;
    drucker.setDocName(dokumentname);  // the job's and the PDF's title
    return posten_zeichnen(drucker, posten);
}

}  // namespace oberflaeche
