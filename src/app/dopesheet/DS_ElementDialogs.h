#pragma once

#include "foundation/strings/UT_String.h"
#include "uikit/dialogs/UI_DialogController.h"

class CDopeSheetObj;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTextEdit;

// The dialogs that ask for element and cell names and notes. They change nothing themselves: the caller sets them
// up, runs Exec, and on 1 reads the getters before the dialog goes.

// Adds elements: their kind, a name and how many.
class CAddLevelDlg : public UI_DialogController
{
    Q_OBJECT

public:
    // Kinds in the order of the form's list.
    enum Kind
    {
        kVector = 0,
        kImage,
        kSound,
        kPeg,
        kCamera,
        kMediaLink,
        kColorTransform,
        kClip,
        kKindCount
    };

    explicit CAddLevelDlg(QWidget* parent);

    // The scene whose element names the new name must not take.
    void Attach(CDopeSheetObj* scene) { m_scene = scene; }
    void SetType(int type);
    int GetType() const;
    void SetName(const UT_String& name);
    UT_String GetName() const;
    void SetNumber(int number);
    int GetNumber() const;
    // Whether another live element of the attached scene has this name, letter case aside; never without a scene.
    bool CheckLevelName(const UT_String& name) const;

protected slots:
    void Accept() override;

private:
    CDopeSheetObj* m_scene = nullptr;
    QComboBox* m_typeComboBox = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QSpinBox* m_numberEdit = nullptr;
};

// Renames an element; the caption names the kind of element.
class CRenameDlg : public UI_DialogController
{
    Q_OBJECT

public:
    CRenameDlg(const UT_String& caption, QWidget* parent);

    void Attach(CDopeSheetObj* scene) { m_scene = scene; }
    // The present name: the field starts with it, and it may come back in other letter case.
    void SetName(const UT_String& name);
    UT_String GetName() const;
    bool CheckLevelName(const UT_String& name) const;

protected slots:
    void Accept() override;

private:
    CDopeSheetObj* m_scene = nullptr;
    UT_String m_oldName;
    QLineEdit* m_nameEdit = nullptr;
};

// Renames the drawing of a cell; image cells say so in their texts.
class CRenameCellDlg : public UI_DialogController
{
    Q_OBJECT

public:
    CRenameCellDlg(bool drawingCell, QWidget* parent);

    void SetName(const UT_String& name);
    UT_String GetName() const;

protected slots:
    void Accept() override;

private:
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
};

// The note of an element or of a cell.
class DS_AnnotationDlg : public UI_DialogController
{
    Q_OBJECT

public:
    explicit DS_AnnotationDlg(QWidget* parent);

    void SetAnnotation(const UT_String& text);
    UT_String GetAnnotation() const;

private:
    QTextEdit* m_annotationEdit = nullptr;
};
