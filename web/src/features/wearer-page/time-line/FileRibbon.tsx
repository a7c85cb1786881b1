import { familyOf } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { FamilyColumn } from "./FamilyColumn";
import styles from "./FileRibbon.module.css";
import { useSideScroll } from "./useSideScroll";

const PLACEHOLDERS = ["first", "second", "third"];

/** One column for each family of consultations, oldest first. */
export function FileRibbon({ onSelect }: { onSelect(fileId: string): void }) {
  const {
    families,
    currentFileId,
    fileCache,
    visitDates,
    fittingDates,
    renamingFileId,
    setRenamingFileId,
    renameFile,
  } = useWearerSession();
  const openFamily = familyOf(families, currentFileId);
  const { strip, hidden } = useSideScroll(`${openFamily?.root.id} ${families.length}`);
  return (
    <div className={styles.ribbon} data-before={hidden.before} data-after={hidden.after}>
      <ol ref={strip} className={styles.strip}>
        {families.length === 0 && PLACEHOLDERS.map((key) => <li key={key} className={styles.placeholder} />)}
        {families.map((family, place) => (
          <FamilyColumn
            key={family.root.id}
            family={family}
            shade={families.length > 1 ? place / (families.length - 1) : 1}
            selectedId={family === openFamily ? currentFileId : null}
            details={fileCache.get(family.root.id)}
            visitDates={visitDates}
            fittingDates={fittingDates}
            renaming={renamingFileId === family.root.id}
            onSelect={onSelect}
            onRenaming={setRenamingFileId}
            onRename={renameFile}
          />
        ))}
      </ol>
    </div>
  );
}
