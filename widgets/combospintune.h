#pragma once

#include "ui_combospintune.h"

#include <QDialog>

class combospinWgt;

// Dialog "Eingabefeld anpassen": range, decimals, value list, step and unit
// of one entry field. Accepting applies them to the field; the field then
// stores them under its settings name.
class CombospinTune : public QDialog, public Ui::CombospinTune
{
    Q_OBJECT
public:
    explicit CombospinTune(combospinWgt *field);

public slots:
    void accept() override;

private:
    combospinWgt *field;
};
