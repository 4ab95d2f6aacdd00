// The launcher's message texts by error code.

#include "components/appexec/AppExec.h"

// Looks the text up from errNo_ alone and changes nothing. -1 is the field's initial value, before
// any start has set it.
std::string TAppExec::ErrorText() const
{
    switch (errNo_) {
    case -1: return "Pas d'exécution";
    case 0: return "Système dépassé en capacité mémoire, exécutable corrompu, ou réallocations invalides";
    case 2: return "Fichier non trouvé";
    case 3: return "Chemin non trouvé";
    case 5: return "Tentative de liaison dynamique à une tâche, ou erreur de partage, ou erreur de protection réseau";
    case 6: return "Librairie nécessitant des segments de données séparés pour chaque tâche";
    case 8: return "Mémoire insuffisante pour démarrer l'application";
    case 10: return "Version de Windows incorrecte";
    case 11: return "Exécutable invalide, application non Windows, ou erreur dans l'image du fichier .EXE";
    case 12: return "Application écrite pour un système d'exploitation différent";
    case 13: return "Application écrite pour MS-DOS 4.0";
    case 14: return "Type d'exécutable inconnu";
    case 15:
        return "Tentative de chargement d'une application en mode réel (développée pour une version antérieure de "
               "Windows)";
    case 16:
        return "Tentative de chargement d'une seconde instance d'un exécutable contenant plusieurs segments de données "
               "non marqués en lecture seule";
    case 19:
        return "Tentative de chargement d'un exécutable compressé. Le fichier doit être décompressé avant de pouvoir "
               "être chargé";
    case 20:
        return "Fichier Dynamic-link library (DLL) invalide. Une des DLLs requises pour exécuter cette application est "
               "corrompue";
    case 21: return "Application nécessitant des extensions 32-bit";
    // Codes without a case split at 32: 123, which CommandLine reports for a program name it
    // cannot quote, gives "Pas d'erreur", while 4 gives an empty text. StartFailureText tests for
    // exactly these two results.
    default: return errNo_ >= 32 ? "Pas d'erreur" : "";
    }
}

// A failed start is never reported as a success or without words: a code the table does not
// name, or names as success, is reported with its number.
std::string TAppExec::StartFailureText() const
{
    // FailStart stores the code in errNo_ before it calls this, so the lookup is for the failure
    // being raised.
    const std::string text = ErrorText();
    // The comparison is with the literal wording of the default case in ErrorText, so the two must
    // change together. Code 2 passes through as "Fichier non trouvé"; 123 becomes "Échec du
    // démarrage (erreur système 123)".
    if (text.empty() || text == "Pas d'erreur")
        return "Échec du démarrage (erreur système " + std::to_string(errNo_) + ")";
    return text;
}
