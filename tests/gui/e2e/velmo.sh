# What the end-to-end window tests share, sourced after ../lib.sh: the real
# Travaso and verifica_migrazione in the program folder, a generated Velmo
# archive, Velmo's settings where the exporter reads them (in a home of the
# test's own), and the clicks on Travaso's window. The test's arguments:
#   IMPORTA_QUARVO PROJECT_DIR TRAVASO GENERA_ARCHIVIO CHIUDI_FINESTRA VERIFICA [SONDA_RISPOSTA]
TRAVASO=$(realpath "$3") GENERA=$(realpath "$4") CHIUDI=$(realpath "$5") VERIFICA=$(realpath "$6")
SONDA=${7:+$(realpath "$7")}

# Travaso's "Procedi", measured on a screenshot: 256, 156 from its window's
# top left corner.
PROCEDI_TRAVASO=(256 156)

# lay_out_velmo GENERA_ARCHIVIO_OPTIONS...: the installation of lib.sh, a
# fresh Tessiro, the real programs and an archive generated with the options.
lay_out_velmo() {
  lay_out_installation
  create_database
  cp "$TRAVASO" "$PROGRAM_DIR/Travaso"
  cp "$VERIFICA" "$PROGRAM_DIR/verifica_migrazione"
  mkdir -p "$WORK/velmo" "$WORK/home"
  "$GENERA" "$@" "$WORK/velmo/Quarvo.mdb" >"$WORK/genera.log" 2>&1 ||
    fail "generating the archive: $(cat "$WORK/genera.log")"
  export HOME=$WORK/home
  printf '[Installazione]\nCartella=%s\n' "$WORK/velmo" | tee "$HOME/.Velmo" >"$XDG_CONFIG_HOME/Velmo.conf"
}

# Rows of a table of Tessiro.
count() { sql "SELECT COUNT(*) FROM $1"; }

# The .fdb files in the archive folder other than Tessiro.fdb (a new Tessiro
# left behind, a safety copy), one a line.
other_databases() {
  find "$ARCHIVES" -maxdepth 1 -name '*.fdb' ! -name Tessiro.fdb -printf '%f\n' | sort
}
