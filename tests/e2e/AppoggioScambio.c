/* Loaded into importa_quarvo (LD_PRELOAD) by the end-to-end tests of the
 * swap, to stand for what a test cannot otherwise make happen at one exact
 * step: a file system without hard links, and a computer that stops right
 * before or after one call of the swap. PROVA_SCAMBIO holds the words, comma
 * separated:
 *   senza-link            link(2) of a Tessiro file fails with EPERM
 *   uccidi-prima-link     the process is killed (SIGKILL) as link(2) is called
 *   uccidi-dopo-link      ... right after link(2) succeeded
 *   uccidi-dopo-rename-N  ... right after the N-th rename(2) of a Tessiro file
 *   rinomina-fallisce-N   the N-th call of rename(2) on a Tessiro file fails
 *                         with EIO, nothing renamed
 * Only paths holding "Tessiro" count, so the engine's own files are left be. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int Parola(const char *parola) {
    const char *prova = getenv("PROVA_SCAMBIO");
    if (!prova) return 0;
    const size_t lunghezza = strlen(parola);
    for (const char *p = prova; (p = strstr(p, parola)) != NULL; p += lunghezza)
        if ((p == prova || p[-1] == ',') && (p[lunghezza] == ',' || p[lunghezza] == '\0')) return 1;
    return 0;
}

static int DiTessiro(const char *a, const char *b) { return strstr(a, "Tessiro") || strstr(b, "Tessiro"); }

int link(const char *da, const char *a) {
    static int (*vero)(const char *, const char *);
    if (!vero) vero = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "link");
    if (DiTessiro(da, a)) {
        if (Parola("uccidi-prima-link")) raise(SIGKILL);
        if (Parola("senza-link")) {
            errno = EPERM;
            return -1;
        }
    }
    const int esito = vero(da, a);
    if (esito == 0 && DiTessiro(da, a) && Parola("uccidi-dopo-link")) raise(SIGKILL);
    return esito;
}

int rename(const char *da, const char *a) {
    static int (*vero)(const char *, const char *);
    static int contate, chiamate;
    if (!vero) vero = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
    if (DiTessiro(da, a)) {
        char parola[32];
        snprintf(parola, sizeof parola, "rinomina-fallisce-%d", ++chiamate);
        if (Parola(parola)) {
            errno = EIO;
            return -1;
        }
    }
    const int esito = vero(da, a);
    if (esito == 0 && DiTessiro(da, a)) {
        char parola[32];
        snprintf(parola, sizeof parola, "uccidi-dopo-rename-%d", ++contate);
        if (Parola(parola)) raise(SIGKILL);
    }
    return esito;
}
