// The tab control of the notes windows (vaTabPro1): coloured tabs with
// their captions, the page under them (where the window lays its editors),
// and, in the notebook, the page position 0 to 10 of the current tab turned
// by two buttons like the leaves of a book.
#pragma once

#include <QColor>
#include <QTabBar>
#include <QWidget>
#include <vector>

class QLabel;
class QToolButton;

namespace tarvo {

// Tabs painted in their own colour, the caption in its own (an invalid
// colour keeps the style's).
class BarraSchede : public QTabBar {
  Q_OBJECT
 public:
  explicit BarraSchede(QWidget* parent = nullptr);
  void colori(int scheda, const QColor& sfondo, const QColor& testo);
  QColor colore_scheda(int scheda) const;
  QColor colore_testo(int scheda) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  struct Colori {
    QColor sfondo, testo;
  };
  std::vector<Colori> colori_;
};

class SchedeNote : public QWidget {
  Q_OBJECT
 public:
  // `libro`: the notebook's page positions; otherwise one card a tab.
  SchedeNote(int schede, bool libro, QWidget* parent = nullptr);

  int scheda() const;
  int posizione() const { return posizione_; }
  // Makes tab `scheda` and position `posizione` current and reports them.
  void vai(int scheda, int posizione);
  void pagina_avanti();
  void pagina_indietro();

  // Caption, tab colour and caption colour (invalid: the default) of a tab;
  // `colore_pagina` valid: the page under that tab takes it when current.
  void imposta_scheda(int scheda, const QString& titolo, const QColor& colore, const QColor& colore_testo,
                      const QColor& colore_pagina = QColor());
  void imposta_copertina(const QColor& c);
  void imposta_sfondo(const QColor& c);
  QColor colore_pagina() const;

  BarraSchede* barra() const { return barra_; }
  QWidget* pagina() const { return pagina_; }

 Q_SIGNALS:
  // The tab and page position now current.
  void cambiata(int scheda, int posizione);

 private:
  void aggiorna_pagina();
  BarraSchede* barra_ = nullptr;
  QWidget* pagina_ = nullptr;
  QLabel* numero_ = nullptr;
  std::vector<QColor> pagine_;
  bool libro_ = false;
  int posizione_ = 1;
};

}  // namespace tarvo
