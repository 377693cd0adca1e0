#pragma once

namespace themes {

class frmEditeur;

// The editor for keyboard players and screen readers: every control in the
// Tab order of the form, each named in French after what it edits (the lists
// after their captions, the colour buttons after the list they colour), and
// the preview cards described by the element they show.
void SetUpEditorAccessibility(frmEditeur& editor);

// Makes Qt build the preview cards' accessible objects; before any exists.
void InstallEditorAccessibleFactory();

} // namespace themes
