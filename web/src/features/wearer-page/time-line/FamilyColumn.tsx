import { ChevronDown, CornerDownRight, Pencil } from "lucide-react";
import { type CSSProperties, memo } from "react";
import { formatDate } from "@/domain/dates";
import { joinPresent } from "@/domain/text";
import { type FileView, isVevuderKind, type Visit, type VisitFamily, wearText } from "@/domain/visits";
import { Badge } from "@/ui/Badge";
import { IconButton } from "@/ui/Button";
import { cx } from "@/ui/cx";
import { ConsultMenu, type VisitTexts } from "./ConsultMenu";
import styles from "./FamilyColumn.module.css";
import { useFileMenu } from "./file-menu";
import { NameField } from "./NameField";
import { visitHint } from "./visit-hint";

interface FamilyColumnProps extends VisitTexts {
  family: VisitFamily;
  /** From 0 for the oldest family to 1 for the newest. */
  shade: number;
  /** Null unless the open consultation is of this family. */
  selectedId: string | null;
  details: FileView | undefined;
  renaming: boolean;
  onSelect(fileId: string): void;
  onRenaming(fileId: string | null): void;
  onRename(fileId: string, name: string): void;
}

/** The first click of a double click may scroll the page: the second is taken from whatever it then falls on. */
function onSecondClick(act: () => void): void {
  function take(event: MouseEvent) {
    if (event.detail !== 2) return;
    event.preventDefault();
    event.stopPropagation();
    act();
  }
  window.addEventListener("click", take, { capture: true, once: true });
}

export const FamilyColumn = memo(function FamilyColumn(props: FamilyColumnProps) {
  const { family, shade, selectedId, details, renaming, onSelect, onRenaming, onRename } = props;
  const { root } = family;
  const openFileMenu = useFileMenu();
  const date = (
    <span className={styles.date}>
      <b>{formatDate(root.createdAt, "d") || "–"}</b> {formatDate(root.createdAt, "MMM")}
    </span>
  );
  return (
    <li
      className={styles.column}
      data-id={root.id}
      data-open={selectedId !== null}
      data-local={root.local}
      style={{ "--shade": shade.toFixed(2) } as CSSProperties}
    >
      <div className={styles.first}>
        {renaming ? (
          <div className={cx(styles.root, styles.renaming)}>
            {date}
            <NameField
              initial={root.label}
              onEnd={(name) =>
                name === null || name === root.label ? onRenaming(null) : onRename(root.id, name)
              }
            />
          </div>
        ) : (
          <>
            <button
              type="button"
              className={styles.root}
              aria-current={selectedId === root.id}
              title={`${visitHint(root)}\nDouble-clic : renommer`}
              onClick={() => {
                onSelect(root.id);
                onSecondClick(() => onRenaming(root.id));
              }}
              onContextMenu={(event) => openFileMenu(event, root)}
            >
              {date}{" "}
              <span className={styles.texts}>
                <b className={styles.line}>{root.label}</b> <Tags root={root} details={details} />
              </span>
            </button>
            <IconButton
              icon={Pencil}
              size="sm"
              className={styles.rename}
              label={`Renommer ${root.label}`}
              title="Renommer ce dossier"
              onClick={() => onRenaming(root.id)}
            />
          </>
        )}
      </div>
      {family.children.length > 0 && <FollowUps {...props} />}
    </li>
  );
});

function Tags({ root, details }: { root: Visit; details: FileView | undefined }) {
  const scleral = isVevuderKind(root.kind);
  const hasLens = root.local || details?.eyes.some((eye) => eye.lens?.model);
  return (
    <span className={styles.tags}>
      {formatDate(root.createdAt, "yyyy")}
      {details?.eyes.some((eye) => eye.hasTopography) && <Badge title="Topographie">Topo</Badge>}
      {scleral && <Badge title="Lentille sclérale VevUder">Sclérale</Badge>}
      {!scleral && hasLens && <Badge title="Lentille calculée">Lentille</Badge>}
    </span>
  );
}

function FollowUps({ family, selectedId, visitDates, fittingDates, onSelect }: FamilyColumnProps) {
  const { root, children } = family;
  const openFileMenu = useFileMenu();
  const several = children.length > 1;
  const shown = several ? children.find(({ id }) => id === selectedId) : children[0];
  const when =
    shown && joinPresent([visitDates.get(shown.id), wearText(fittingDates[root.id], shown.createdAt)], ", ");
  const summary = shown && joinPresent([shown.label, when, shown.motif]);
  const title = several
    ? joinPresent(
        [`${children.length} suivis dans ce dossier : choisir`, summary && `Ouvert : ${summary}`],
        "\n",
      )
    : `${summary}\n${visitHint(children[0])}`;

  const button = (
    <button
      type="button"
      className={styles.followUps}
      aria-current={shown?.id === selectedId}
      title={title}
      onClick={several ? undefined : () => onSelect(children[0].id)}
      onContextMenu={(event) => shown && openFileMenu(event, shown)}
    >
      {several ? <Badge tone="info">{children.length}</Badge> : <CornerDownRight size={15} />}{" "}
      <span className={styles.texts}>
        <span className={styles.line}>
          {shown ? (
            <>
              <b>{shown.label}</b> {when}
            </>
          ) : (
            `suivis, le dernier le ${formatDate(children.at(-1)?.createdAt, "d MMM")}`
          )}
        </span>{" "}
        {shown?.motif && <small className={styles.line}>{shown.motif}</small>}
      </span>
      {several && <ChevronDown size={15} />}
    </button>
  );
  if (!several) return button;
  return (
    <ConsultMenu families={[family]} {...{ selectedId, visitDates, fittingDates }} onPick={onSelect}>
      {button}
    </ConsultMenu>
  );
}
