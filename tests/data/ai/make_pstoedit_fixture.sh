#!/bin/sh
# Writes pstoedit-plot-ai.ai: lines.ps converted by pstoedit's plot-ai driver (GNU libplot), which writes the dash
# operator's numbers as decimals ("[] 0.0000 d", "[6.0000 3.0000] 1.5000 d"). The importer takes Illustrator files
# by their creator line, and libplot names itself there: the line is set to an Illustrator 7.0 creator, nothing else
# of the file changes.
set -e
cd "$(dirname "$0")"
pstoedit -q -f plot-ai lines.ps pstoedit-plot-ai.ai
sed -i 's/^%%Creator: GNU libplot.*$/%%Creator: Adobe Illustrator(TM) 7.0 (converted by pstoedit, GNU libplot 4.4)/' \
    pstoedit-plot-ai.ai
sed -i 's/^%%CreationDate: .*$/%%CreationDate: (1 Jan 2026) (00:00:00)/' pstoedit-plot-ai.ai
